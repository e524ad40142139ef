#include "CivilDate.h"

namespace phonemodel {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kOleEpochFromUnix = 25569;  // 1970-01-01 as an OLE Automation date

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back (eras of
// 400 years counted from 1 March, so that the leap day ends the year).
int DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int days, CivilDate& rCivil) {
    const int z = days + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    rCivil.day = doy - (153 * mp + 2) / 5 + 1;
    rCivil.month = mp + (mp < 10 ? 3 : -9);
    rCivil.year = yoe + era * 400 + (rCivil.month <= 2);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

CivilDate ToCivilDate(double date) {
    const long long minutes = static_cast<long long>(date * kMinutesPerDay + 0.5);
    CivilDate civil;
    CivilFromDays(static_cast<int>(minutes / kMinutesPerDay) - kOleEpochFromUnix, civil);
    const int minuteOfDay = static_cast<int>(minutes % kMinutesPerDay);
    civil.hour = minuteOfDay / 60;
    civil.minute = minuteOfDay % 60;
    return civil;
}

bool FromCivilDate(const CivilDate& c, double& rDate) {
    rDate = 0;
    if (c.year < 1900 || c.year > 9999 || c.month < 1 || c.month > 12 || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
        c.minute > 59)
        return false;
    const int monthDays[] = {31, IsLeapYear(c.year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (c.day < 1 || c.day > monthDays[c.month - 1]) return false;
    rDate = DaysFromCivil(c.year, c.month, c.day) + kOleEpochFromUnix +
            (c.hour * 60 + c.minute) / static_cast<double>(kMinutesPerDay);
    return true;
}

}  // namespace phonemodel
