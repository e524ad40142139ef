// Counts the C runtime allocations that one loaded module makes, by redirecting
// its imports of malloc, calloc and realloc.
#pragma once

#include <windows.h>

namespace sqliteprov_bench {

// True when the module's imports were redirected.
bool CountAllocationsOf(HMODULE module);
long AllocationCount();

}  // namespace sqliteprov_bench
