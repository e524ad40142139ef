// OLE Automation dates as the year, month, day, hour and minute that SMS time stamps carry.
#pragma once

namespace atphone {

struct CivilTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
};

CivilTime ToCivilTime(double date);
// False, with rDate 0, for a day that does not exist.
bool FromCivilTime(const CivilTime& time, double& rDate);

// Two-digit years of time stamps: 70 to 99 are 1970 to 1999, the rest 2000 to 2069.
inline int FullYear(int twoDigits) { return twoDigits < 70 ? 2000 + twoDigits : 1900 + twoDigits; }

}  // namespace atphone
