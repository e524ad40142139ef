#include "CivilTime.h"

#include "PhoneFile.h"

#include <cwchar>

namespace atphone {

CivilTime ToCivilTime(double date) {
    CivilTime t;
    swscanf(simphone::FormatDate(date).c_str(), L"%d-%d-%d %d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute);
    return t;
}

bool FromCivilTime(const CivilTime& t, double& rDate) {
    wchar_t text[40];
    swprintf(text, 40, L"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return simphone::ParseDateText(text, rDate);
}

}  // namespace atphone
