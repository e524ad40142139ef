// Writes a device key from a process of its own, as the connection manager does:
//   device_key_writer <key below HKEY_LOCAL_MACHINE> (set <name> <data> | remove <name>)...
// Exit code 0 when every operation succeeded, 1 otherwise.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, argv[1], 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 1;
    int result = 0;
    for (int i = 2; i < argc && result == 0;) {
        const std::wstring op = argv[i];
        if (op == L"set" && i + 2 < argc) {
            const DWORD bytes = static_cast<DWORD>((wcslen(argv[i + 2]) + 1) * sizeof(wchar_t));
            if (RegSetValueExW(key, argv[i + 1], 0, REG_SZ, reinterpret_cast<const BYTE*>(argv[i + 2]), bytes) !=
                ERROR_SUCCESS)
                result = 1;
            i += 3;
        } else if (op == L"remove" && i + 1 < argc) {
            if (RegDeleteValueW(key, argv[i + 1]) != ERROR_SUCCESS) result = 1;
            i += 2;
        } else {
            result = 1;
        }
    }
    RegCloseKey(key);
    LocalFree(argv);
    return result;
}
