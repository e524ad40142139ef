// The result of a call over many items (rows, bindings, properties).
#pragma once

#include <windows.h>
#include <oledb.h>
#include <oledberr.h>

#include <cstddef>

namespace orvsql {

// S_OK when every item succeeded, DB_E_ERRORSOCCURRED when none did.
inline HRESULT ErrorsResult(size_t failed, size_t total) {
    if (failed == 0) return S_OK;
    return failed == total ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

// Runs an AddRefRows or ReleaseRows style call over its row handles, filling the caller's optional
// count and status arrays. The step sets a row's count and status and says whether the row succeeded.
template <class Step>
HRESULT EachRow(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[],
                Step step) {
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        ULONG refs = 0;
        DBROWSTATUS status = DBROWSTATUS_S_OK;
        if (!step(rghRows[i], refs, status)) ++failed;
        if (rgRefCounts) rgRefCounts[i] = refs;
        if (rgRowStatus) rgRowStatus[i] = status;
    }
    return ErrorsResult(failed, cRows);
}

}  // namespace orvsql
