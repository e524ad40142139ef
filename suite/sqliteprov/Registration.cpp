// Self-registration: the class, its two ProgIDs and the key that lists it as an
// OLE DB provider. DllRegisterServer writes for the machine (HKEY_CLASSES_ROOT);
// DllInstall with "user" writes the same below HKEY_CURRENT_USER\Software\Classes.
// Writing the same values again is harmless, so parallel registrations agree.
#include <windows.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <string>

namespace orvsql {
extern HMODULE g_module;
}

namespace {

const wchar_t kDescription[] = L"Orvane SQLite OLE DB Provider";

std::wstring ClsidText() {
    wchar_t text[64] = {};
    StringFromGUID2(CLSID_OrvaneSQLite, text, 64);
    return text;
}

struct RegistryEntry {
    std::wstring key;     // below the classes root
    const wchar_t* name;  // value name, null for the default value
    std::wstring text;
};

std::wstring ModulePath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(orvsql::g_module, path, MAX_PATH);
    return path;
}

HRESULT WriteEntries(HKEY root, const std::wstring& prefix) {
    const std::wstring clsidKey = prefix + L"CLSID\\" + ClsidText();
    const std::wstring progId = kOrvaneSQLiteProgId;
    const std::wstring versioned = kOrvaneSQLiteVersionedProgId;
    const RegistryEntry entries[] = {
        {clsidKey, nullptr, kDescription},
        {clsidKey + L"\\InprocServer32", nullptr, ModulePath()},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Both"},
        {clsidKey + L"\\ProgID", nullptr, versioned},
        {clsidKey + L"\\VersionIndependentProgID", nullptr, progId},
        {clsidKey + L"\\OLE DB Provider", nullptr, kDescription},
        {prefix + progId, nullptr, kDescription},
        {prefix + progId + L"\\CLSID", nullptr, ClsidText()},
        {prefix + progId + L"\\CurVer", nullptr, versioned},
        {prefix + versioned, nullptr, kDescription},
        {prefix + versioned + L"\\CLSID", nullptr, ClsidText()},
    };
    for (const RegistryEntry& e : entries) {
        LSTATUS rc = RegSetKeyValueW(root, e.key.c_str(), e.name, REG_SZ, e.text.c_str(),
                                     static_cast<DWORD>((e.text.size() + 1) * sizeof(wchar_t)));
        if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    }
    return S_OK;
}

HRESULT DeleteEntries(HKEY root, const std::wstring& prefix) {
    const std::wstring keys[] = {prefix + L"CLSID\\" + ClsidText(), prefix + kOrvaneSQLiteProgId,
                                 prefix + kOrvaneSQLiteVersionedProgId};
    HRESULT result = S_OK;
    for (const std::wstring& key : keys) {
        LSTATUS rc = RegDeleteTreeW(root, key.c_str());
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) result = HRESULT_FROM_WIN32(rc);
    }
    return result;
}

bool IsPerUser(LPCWSTR cmdLine) { return cmdLine && _wcsicmp(cmdLine, L"user") == 0; }

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return WriteEntries(HKEY_CLASSES_ROOT, L""); }

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return DeleteEntries(HKEY_CLASSES_ROOT, L""); }

// regsvr32 /n /i:user registers for the current user only, without administrator rights.
extern "C" HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR cmdLine) {
    if (!IsPerUser(cmdLine)) return install ? DllRegisterServer() : DllUnregisterServer();
    return install ? WriteEntries(HKEY_CURRENT_USER, L"Software\\Classes\\")
                   : DeleteEntries(HKEY_CURRENT_USER, L"Software\\Classes\\");
}
