// The version resources of the shipped DLLs and programs carry the project's version.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/Wait.h"

#include <string>
#include <vector>

namespace {

struct VersionInfo {
    bool found = false;
    DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
    std::wstring company, description, fileVersion, productVersion;
};

std::wstring Text(const std::vector<BYTE>& data, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) || !value) return L"";
    return value;
}

VersionInfo Read(const std::wstring& file) {
    VersionInfo info;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<BYTE> data(size);
    if (!size || !GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return info;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return info;
    info.found = true;
    info.fileMS = fixed->dwFileVersionMS;
    info.fileLS = fixed->dwFileVersionLS;
    info.productMS = fixed->dwProductVersionMS;
    info.productLS = fixed->dwProductVersionLS;
    info.company = Text(data, L"CompanyName");
    info.description = Text(data, L"FileDescription");
    info.fileVersion = Text(data, L"FileVersion");
    info.productVersion = Text(data, L"ProductVersion");
    return info;
}

TEST(VersionInfoTest, EveryShippedBinaryCarriesTheProjectVersion) {
    const DWORD ms = MAKELONG(ROVEZO_VERSION_MINOR, ROVEZO_VERSION_MAJOR), ls = MAKELONG(0, ROVEZO_VERSION_PATCH);
    for (const wchar_t* name : {L"ROVezo.dll", L"afx.dll", L"VIRev.dll", L"OrvaneSQLite.dll", L"ConMgr.exe",
                                L"Demo.exe", L"Util\\PBLoadObex.exe"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const VersionInfo info = Read(testing_support::TestFolder() + L"\\" + name);
        ASSERT_TRUE(info.found);
        EXPECT_EQ(info.fileMS, ms);
        EXPECT_EQ(info.fileLS, ls);
        EXPECT_EQ(info.productMS, ms);
        EXPECT_EQ(info.productLS, ls);
        EXPECT_EQ(info.fileVersion, ROVEZO_VERSION);
        EXPECT_EQ(info.productVersion, ROVEZO_VERSION);
        EXPECT_EQ(info.company, ROVEZO_PUBLISHER);
        EXPECT_NE(info.description, L"");
    }
}

}  // namespace
