// The phone's dates as text: "YYYY-MM-DD HH:MM", the form of the phone file and of the
// MMS table's date column.
#pragma once

#include <string>

namespace phonemodel {

// "YYYY-MM-DD HH:MM" for an OLE Automation date, "" for 0 (no date).
std::wstring FormatDateText(double date);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM" as an OLE Automation date, "" as 0; false, with
// rDate 0, for any other text or a date FromCivilDate refuses.
bool ParseDateText(const std::wstring& text, double& rDate);

}  // namespace phonemodel
