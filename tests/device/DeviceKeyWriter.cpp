// Writes a device key from a process of its own, as the connection manager does:
//   device_key_writer <key below HKEY_LOCAL_MACHINE> <operation>...
//     set <name> <data>   a REG_SZ value
//     remove <name>       deletes the value
//     delete tree         deletes the key with its values (RegDeleteTreeW)
//     delete key          the same with RegDeleteKeyW (the key has no subkeys)
//     delete parent       deletes the key's parent with everything below it
//     move <rounds> <ms>  a device "Mover;1" moves back and forth between the values "0"
//                         and "1", rounds times, ms apart: each round writes the new
//                         value, then deletes the old one
//   After a deletion the next write creates the key again.
// Exit code 0 when every operation succeeded, 1 otherwise.
#include <windows.h>

#include "core/Handle.h"
#include "support/RawRegistry.h"
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <utility>

namespace {

class Writer {
public:
    explicit Writer(std::wstring path) : m_path(std::move(path)) {}
    ~Writer() { Close(); }

    bool Set(const wchar_t* name, const wchar_t* data) {
        const DWORD bytes = static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t));
        return Key() && RegSetValueExW(m_key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), bytes) ==
                            ERROR_SUCCESS;
    }
    bool Remove(const wchar_t* name) { return Key() && RegDeleteValueW(m_key.Get(), name) == ERROR_SUCCESS; }
    bool Delete(const std::wstring& how) {
        Close();
        if (how == L"tree") return RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str()) == ERROR_SUCCESS;
        if (how == L"key") return RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_path.c_str()) == ERROR_SUCCESS;
        if (how == L"parent")
            return RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.substr(0, m_path.rfind(L'\\')).c_str()) == ERROR_SUCCESS;
        return false;
    }
    bool Move(unsigned long rounds, DWORD pauseMs) {
        bool ok = true;
        for (unsigned long i = 0; i < rounds; ++i) {
            const wchar_t* to = i % 2 ? L"0" : L"1";
            const wchar_t* from = i % 2 ? L"1" : L"0";
            ok &= Set(to, L"Mover;1");
            RegDeleteValueW(m_key.Get(), from);  // missing before the first round
            Sleep(pauseMs);
        }
        return ok;
    }

private:
    HKEY Key() {
        if (!m_key) m_key = raw_registry::CreateKeyOwned(HKEY_LOCAL_MACHINE, m_path, KEY_SET_VALUE);
        return m_key.Get();
    }
    void Close() { m_key.Reset(); }

    std::wstring m_path;
    rovezo::UniqueKey m_key;
};

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    Writer writer(argv[1]);
    bool ok = true;
    for (int i = 2; i < argc && ok;) {
        const std::wstring op = argv[i];
        if (op == L"set" && i + 2 < argc) {
            ok = writer.Set(argv[i + 1], argv[i + 2]);
            i += 3;
        } else if (op == L"remove" && i + 1 < argc) {
            ok = writer.Remove(argv[i + 1]);
            i += 2;
        } else if (op == L"delete" && i + 1 < argc) {
            ok = writer.Delete(argv[i + 1]);
            i += 2;
        } else if (op == L"move" && i + 2 < argc) {
            ok = writer.Move(std::wcstoul(argv[i + 1], nullptr, 10), std::wcstoul(argv[i + 2], nullptr, 10));
            i += 3;
        } else {
            ok = false;
        }
    }
    LocalFree(argv);
    return ok ? 0 : 1;
}
