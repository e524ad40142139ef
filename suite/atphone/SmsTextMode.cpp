#include "SmsTextMode.h"

#include "CivilDate.h"

#include <cstdio>

namespace atphone {

namespace {

const char* const kStatusNames[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};

}  // namespace

const char* StatusName(SmsStatus status) { return kStatusNames[static_cast<int>(status)]; }

bool StatusFromName(const std::string& name, SmsStatus& rStatus) {
    for (int i = 0; i < 4; ++i)
        if (name == kStatusNames[i]) {
            rStatus = static_cast<SmsStatus>(i);
            return true;
        }
    return false;
}

std::string FormatTimeStamp(double date) {
    if (date == 0) return "";
    const phonemodel::CivilDate t = phonemodel::ToCivilDate(date);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d/%02d/%02d,%02d:%02d:00+00", t.year % 100, t.month, t.day, t.hour, t.minute);
    return text;
}

bool ParseTimeStamp(const std::string& text, double& rDate) {
    rDate = 0;
    if (text.empty()) return true;
    phonemodel::CivilDate t;
    int second = 0;
    if (text.size() < 17 || std::sscanf(text.c_str(), "%2d/%2d/%2d,%2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                                        &t.minute, &second) != 6)
        return false;
    t.year = FullYear(t.year);
    return phonemodel::FromCivilDate(t, rDate);
}

}  // namespace atphone
