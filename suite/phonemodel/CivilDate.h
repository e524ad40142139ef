// The phone's dates: OLE Automation dates (days since 30 December 1899, the time of day
// as the fraction) to whole minutes, as the year, month, day, hour and minute of the
// proleptic Gregorian calendar, and back.
#pragma once

namespace phonemodel {

struct CivilDate {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0;
};

// Rounded to the nearest minute.
CivilDate ToCivilDate(double date);

// False, with rDate 0, for a year outside 1900 to 9999, a day that does not exist or a
// time of day outside 00:00 to 23:59.
bool FromCivilDate(const CivilDate& civil, double& rDate);

}  // namespace phonemodel
