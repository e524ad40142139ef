#include "DateText.h"

#include "CivilDate.h"

#include <cwchar>

namespace phonemodel {

std::wstring FormatDateText(double date) {
    if (date == 0) return L"";
    const CivilDate c = ToCivilDate(date);
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    return text;
}

bool ParseDateText(const std::wstring& text, double& rDate) {
    rDate = 0;
    if (text.empty()) return true;
    CivilDate c;
    wchar_t rest = 0;
    const int n = swscanf(text.c_str(), L"%4d-%2d-%2d %2d:%2d%lc", &c.year, &c.month, &c.day, &c.hour, &c.minute,
                          &rest);
    const bool shapeOk = (n == 3 && text.size() == 10) || (n == 5 && text.size() == 16);
    return shapeOk && FromCivilDate(c, rDate);
}

}  // namespace phonemodel
