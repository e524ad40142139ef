/*
 * Finds the suite's common folder, with the per-user registry value taking precedence. The folder
 * of this library is the fallback when that value cannot be read or is empty once its trailing
 * separators are gone.
 */
#include <VIRev.h>

#include "core/Registry.h"

#include <string>

// The address of this linker symbol is the module handle of this library, not of the program that
// loaded it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Longest folder accepted from the registry, in characters.
constexpr DWORD kMaxCommonPath = MAX_PATH;

CString WithoutTrailingSeparators(CString strPath) {
    strPath.TrimRight(L"\\/");
    return strPath;
}

CString ConfiguredCommonPath() {
    CString strKey = rovezo::AppRegistryPath(nullptr);
    strKey.TrimRight(L'\\');
    rovezo::UniqueKey key = rovezo::OpenKey(HKEY_CURRENT_USER, strKey, KEY_QUERY_VALUE);
    CString strPath;
    if (!rovezo::ReadText(key.Get(), L"CommonPath", kMaxCommonPath * sizeof(wchar_t), strPath)) return CString();
    return WithoutTrailingSeparators(strPath);
}

CString LibraryFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), &path[0],
                                     static_cast<DWORD>(path.size()));
        if (n == 0) return CString();
        // A result that fills the buffer was cut short, so the buffer doubles, 260 to 520, and the
        // call repeats.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? CString() : CString(path.c_str(), static_cast<int>(cut));
}

}  // namespace

CString GetCommonPath() {
    CString strPath = ConfiguredCommonPath();
    return strPath.IsEmpty() ? LibraryFolder() : strPath;
}
