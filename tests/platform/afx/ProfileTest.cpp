// CWinApp's settings: the registry rules the examples leave out, and the profile file
// an application without a registry key keeps them in.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CWinAppProfileTest, ValuesOfAnotherTypeReadAsTheDefault) {
    CWinApp* app = AfxGetApp();
    // The value types are crossed on purpose: a text under "Number" and a number under "Text". The
    // text "12" is not converted, so reading it as a number gives the default 5.
    ASSERT_TRUE(app->WriteProfileString(L"Typed", L"Number", L"12"));
    ASSERT_TRUE(app->WriteProfileInt(L"Typed", L"Text", 12));
    EXPECT_EQ(app->GetProfileInt(L"Typed", L"Number", 5), 5u);
    EXPECT_EQ(app->GetProfileString(L"Typed", L"Text", L"fallback"), L"fallback");
    EXPECT_EQ(app->GetProfileString(L"Typed", L"Missing"), L"");
    // A null section is refused on writing, while a null entry on reading just yields the default.
    EXPECT_FALSE(app->WriteProfileInt(nullptr, L"Number", 1));
    EXPECT_EQ(app->GetProfileInt(L"Typed", nullptr, 9), 9u);
    // A null entry name removes the whole section, so later tests find nothing left over.
    EXPECT_TRUE(app->WriteProfileString(L"Typed", nullptr, nullptr));
}

TEST(CWinAppProfileTest, LongTextsReadBackWhole) {
    CWinApp* app = AfxGetApp();
    // At 5000 characters, a read through a small fixed buffer would show up as a cut text.
    CString text(L'x', 5000);
    ASSERT_TRUE(app->WriteProfileString(L"Long", L"Text", text));
    EXPECT_EQ(app->GetProfileString(L"Long", L"Text"), text);
    EXPECT_TRUE(app->WriteProfileString(L"Long", nullptr, nullptr));
}

// An application object made for the test stands in for the program's while it lives.
class CIniApp : public CWinApp {
public:
    // The profile name is a heap copy, so it does not depend on the lifetime of the caller's
    // string.
    explicit CIniApp(const std::wstring& file) : CWinApp(L"IniApp") { m_pszProfileName = _wcsdup(file.c_str()); }
};

TEST(CWinAppProfileTest, WithoutARegistryKeyTheProfileFileKeepsTheSettings) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps test programs running at the same time from sharing one file.
    std::wstring file = std::wstring(folder) + L"rovezo-profile-" + std::to_wstring(GetCurrentProcessId()) + L".ini";
    {
        CIniApp app(file);
        ASSERT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
        EXPECT_TRUE(app.WriteProfileInt(L"Window", L"Width", 640));
        EXPECT_TRUE(app.WriteProfileString(L"Window", L"Title", L"Main"));
        EXPECT_EQ(app.GetProfileInt(L"Window", L"Width", 0), 640u);
        EXPECT_EQ(app.GetProfileString(L"Window", L"Title"), L"Main");
        EXPECT_EQ(app.GetProfileString(L"Window", L"Missing", L"none"), L"none");
        wchar_t stored[16];
        // Reads the file directly through Windows, which proves that the number was stored there,
        // as the decimal text 640.
        GetPrivateProfileStringW(L"Window", L"Width", L"", stored, 16, file.c_str());
        EXPECT_STREQ(stored, L"640");
        // A null text deletes the entry, so the next read falls back to its default.
        EXPECT_TRUE(app.WriteProfileString(L"Window", L"Title", nullptr));
        EXPECT_EQ(app.GetProfileString(L"Window", L"Title", L"gone"), L"gone");
    }
    DeleteFileW(file.c_str());
}

}  // namespace
