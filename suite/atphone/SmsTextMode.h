// What text mode (AT+CMGF=1) writes where PDU mode has numbers: the <stat> names and
// the centre's time stamp "yy/MM/dd,hh:mm:ss+zz".
#pragma once

#include "SmsPdu.h"

#include <string>

namespace atphone {

const char* StatusName(SmsStatus status);
// False for a name that is not one of the four.
bool StatusFromName(const std::string& name, SmsStatus& rStatus);

std::string FormatTimeStamp(double date);
// "" as 0; false for any other text that is not a time stamp.
bool ParseTimeStamp(const std::string& text, double& rDate);

}  // namespace atphone
