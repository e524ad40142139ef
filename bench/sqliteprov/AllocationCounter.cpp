/*
 * Patches a loaded module's import table so that its msvcrt.dll slots for malloc, calloc and
 * realloc lead to wrappers, which add to one shared counter and then call this program's own C
 * runtime. CountAllocationsOf has to run once, before the work to be measured; a caller then takes
 * the difference of two AllocationCount readings. Calls that do not go through those import slots
 * are not counted.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace sqliteprov_bench {

namespace {

std::atomic<long> g_count{0};

// free is not redirected, so the module frees these blocks itself: its runtime and this program's
// must share one heap.
void* CountedMalloc(size_t n) {
    ++g_count;
    return malloc(n);
}
void* CountedCalloc(size_t n, size_t size) {
    ++g_count;
    return calloc(n, size);
}
void* CountedRealloc(void* p, size_t n) {
    ++g_count;
    return realloc(p, n);
}

struct Redirect {
    const char* name;
    void* to;
};

const Redirect kRedirects[] = {
    {"malloc", reinterpret_cast<void*>(&CountedMalloc)},
    {"calloc", reinterpret_cast<void*>(&CountedCalloc)},
    {"realloc", reinterpret_cast<void*>(&CountedRealloc)},
};

}  // namespace

bool CountAllocationsOf(HMODULE module) {
    auto base = reinterpret_cast<BYTE*>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return false;
    int redirected = 0;
    for (auto imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<char*>(base + imp->Name), "msvcrt.dll") != 0) continue;
        // After loading, OriginalFirstThunk still leads to the names while FirstThunk holds the
        // resolved addresses, so both are walked in step.
        auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const Redirect& r : kRedirects) {
                if (strcmp(reinterpret_cast<char*>(byName->Name), r.name) != 0) continue;
                DWORD old = 0;
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old);
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(r.to);
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
                ++redirected;
            }
        }
    }
    return redirected > 0;
}

long AllocationCount() { return g_count; }

}  // namespace sqliteprov_bench
