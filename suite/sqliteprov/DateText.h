// SQLite's own date texts ("YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]", with 'T' or a
// space between) as OLE Automation dates. The platform's conversion library reads
// only the locale's date forms, so files written by SQLite's tools need this.
#pragma once

#include <cstddef>

namespace orvsql {

// False when the text is not one of those forms or not a real date.
bool ParseDateText(const wchar_t* text, size_t chars, double& date);

}  // namespace orvsql
