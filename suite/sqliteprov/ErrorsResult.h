// The result of a call over many items (rows, bindings, properties).
#pragma once

#include <windows.h>
#include <oledberr.h>

#include <cstddef>

namespace orvsql {

// S_OK when every item succeeded, DB_E_ERRORSOCCURRED when none did.
inline HRESULT ErrorsResult(size_t failed, size_t total) {
    if (failed == 0) return S_OK;
    return failed == total ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

}  // namespace orvsql
