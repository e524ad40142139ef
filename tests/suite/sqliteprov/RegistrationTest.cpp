// Self-registration: the names COM resolves, and the per-user form below HKCU.
#include "ProviderFixture.h"

#include <OrvaneSQLite/ProviderIds.h>

namespace sqliteprov_test {
namespace {

std::wstring ClsidText() {
    wchar_t text[64] = {};
    // A GUID in braces takes 38 characters and a terminator, so 64 is enough.
    StringFromGUID2(CLSID_OrvaneSQLite, text, 64);
    return text;
}

// A null name reads the key's default value. A value that is not a string, or does not fit the
// buffer, counts as not found, and the output is then left as it was.
bool ReadValue(HKEY root, const std::wstring& key, const wchar_t* name, std::wstring& value) {
    wchar_t buffer[MAX_PATH] = {};
    DWORD bytes = sizeof(buffer);
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) return false;
    value = buffer;
    return true;
}

class Registration : public ProviderTest {};

TEST_F(Registration, BothProgIdsNameTheProvider) {
    for (const wchar_t* progId : {kOrvaneSQLiteProgId, kOrvaneSQLiteVersionedProgId}) {
        CLSID clsid = GUID_NULL;
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_OrvaneSQLite));
    }
    std::wstring model, path;
    const std::wstring server = L"CLSID\\" + ClsidText() + L"\\InprocServer32";
    ASSERT_TRUE(ReadValue(HKEY_CLASSES_ROOT, server, L"ThreadingModel", model));
    EXPECT_EQ(model, L"Both");
    ASSERT_TRUE(ReadValue(HKEY_CLASSES_ROOT, server, nullptr, path));
    // The folder differs from machine to machine, so only the file name is looked for.
    EXPECT_NE(path.find(L"OrvaneSQLite.dll"), std::wstring::npos);
    EXPECT_TRUE(ReadValue(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText() + L"\\OLE DB Provider", nullptr, path));
}

TEST_F(Registration, PerUserInstallWritesAndRemovesOnlyTheUsersKeys) {
    // SetUp has already loaded the library through RegisterProvider, so its handle can be had
    // without loading it again.
    HMODULE dll = GetModuleHandleW(L"OrvaneSQLite.dll");
    ASSERT_NE(dll, nullptr);
    auto install = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllInstall")));
    ASSERT_NE(install, nullptr);
    const std::wstring userKey = L"Software\\Classes\\CLSID\\" + ClsidText() + L"\\InprocServer32";
    std::wstring value;
    ASSERT_EQ(install(TRUE, L"user"), S_OK);
    // Installing a second time over existing keys must succeed too.
    ASSERT_EQ(install(TRUE, L"user"), S_OK);
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, userKey, L"ThreadingModel", value));
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, L"Software\\Classes\\Orvane.SQLite\\CurVer", nullptr, value));
    EXPECT_EQ(value, kOrvaneSQLiteVersionedProgId);
    ASSERT_EQ(install(FALSE, L"user"), S_OK);
    // This looks below HKEY_CURRENT_USER directly, because HKEY_CLASSES_ROOT merges user and
    // machine keys and would still show the machine's value.
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, userKey, L"ThreadingModel", value));
    // The machine-wide registration the other tests use is still there.
    EXPECT_TRUE(ReadValue(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText() + L"\\InprocServer32", L"ThreadingModel", value));
}

}  // namespace
}  // namespace sqliteprov_test
