// Stands in for the connection manager: writes values of "<software key>\CurrentPhone"
// under HKEY_CURRENT_USER from a process of its own.
//
//   phone_writer.exe <software key> <operation>...
//     sz:<name>=<text>      a REG_SZ value
//     dword:<name>=<number> a REG_DWORD value
//     del:<name>            deletes the value
//     burst:<count>         count rounds of quick changes of "Model", "Port" and "SN"
//     stamp:<count>         count writes of "SN", 20 ms apart, each the performance
//                           counter's value just before the write, in decimal
//     pairs:<count>         count rounds of "Model" then "Port" set to the round's number
//                           (the port modulo 256), 2 ms apart: in every state of the key
//                           the port is the model's number or the one before, modulo 256
//     delete:tree           deletes the key with its values (RegDeleteTreeW)
//     delete:key            the same with RegDeleteKeyW (the key has no subkeys)
//     delete:app            deletes the whole application key with everything below it
//   After a deletion the next write creates the key again.
//
// Exit code 0 when every operation succeeded, 1 otherwise.
#include <windows.h>

#include "core/Handle.h"
#include "support/RawRegistry.h"

#include <cwchar>
#include <string>

namespace {

bool SetText(HKEY key, const std::wstring& name, const std::wstring& text) {
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool SetNumber(HKEY key, const std::wstring& name, DWORD value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

// Every round differs from the one before it in all three values.
bool Burst(HKEY key, unsigned long count) {
    bool ok = true;
    for (unsigned long i = 0; i < count; ++i) {
        ok &= SetText(key, L"Model", i % 2 ? L"W83" : L"N970");
        ok &= SetNumber(key, L"Port", i & 0xFF);
        ok &= SetText(key, L"SN", L"burst-" + std::to_wstring(i));
    }
    return ok;
}

// For latency measurements: the reader takes the counter again when the text reaches it.
bool Stamp(HKEY key, unsigned long count) {
    bool ok = true;
    for (unsigned long i = 0; i < count; ++i) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        ok &= SetText(key, L"SN", std::to_wstring(now.QuadPart));
        Sleep(20);
    }
    return ok;
}

bool Pairs(HKEY key, unsigned long count) {
    bool ok = true;
    for (unsigned long i = 1; i <= count; ++i) {
        ok &= SetText(key, L"Model", std::to_wstring(i));
        ok &= SetNumber(key, L"Port", i & 0xFF);
        Sleep(2);
    }
    return ok;
}

class Writer {
public:
    explicit Writer(const std::wstring& softwareKey) : m_app(softwareKey), m_path(softwareKey + L"\\CurrentPhone") {}
    bool Run(const std::wstring& op);

private:
    HKEY OpenKey() {
        if (!m_key) m_key = raw_registry::CreateKeyOwned(HKEY_CURRENT_USER, m_path, KEY_SET_VALUE);
        return m_key.Get();
    }
    bool Delete(const std::wstring& how) {
        m_key.Reset();
        if (how == L"tree") return RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()) == ERROR_SUCCESS;
        if (how == L"key") return RegDeleteKeyW(HKEY_CURRENT_USER, m_path.c_str()) == ERROR_SUCCESS;
        if (how == L"app") return RegDeleteTreeW(HKEY_CURRENT_USER, m_app.c_str()) == ERROR_SUCCESS;
        return false;
    }

    std::wstring m_app;
    std::wstring m_path;
    rovezo::UniqueKey m_key;
};

bool Writer::Run(const std::wstring& op) {
    const size_t colon = op.find(L':');
    if (colon == std::wstring::npos) return false;
    const std::wstring kind = op.substr(0, colon);
    const std::wstring rest = op.substr(colon + 1);
    const size_t equals = rest.find(L'=');
    const std::wstring name = rest.substr(0, equals);
    const std::wstring value = equals == std::wstring::npos ? L"" : rest.substr(equals + 1);
    if (kind == L"delete") return Delete(rest);
    HKEY key = OpenKey();
    if (!key) return false;
    if (kind == L"sz") return SetText(key, name, value);
    if (kind == L"dword") return SetNumber(key, name, static_cast<DWORD>(std::wcstoul(value.c_str(), nullptr, 0)));
    if (kind == L"del") return RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS;
    if (kind == L"burst") return Burst(key, std::wcstoul(rest.c_str(), nullptr, 10));
    if (kind == L"stamp") return Stamp(key, std::wcstoul(rest.c_str(), nullptr, 10));
    if (kind == L"pairs") return Pairs(key, std::wcstoul(rest.c_str(), nullptr, 10));
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 1;
    Writer writer(argv[1]);
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok &= writer.Run(argv[i]);
    return ok ? 0 : 1;
}
