// CWinApp's registry profile and CWnd's text.
#include <afxwin.h>

#include <gtest/gtest.h>

namespace {

TEST(AppExamples, ProfileNumbersAndTexts) {
    CWinApp* pApp = AfxGetApp();
    // The registry is used only while this key is set; without it the settings would go to a
    // profile file.
    ASSERT(pApp->m_pszRegistryKey != NULL);
    const TCHAR szSection[] = _T("Settings");
    VERIFY(pApp->WriteProfileInt(szSection, _T("IntItem"), 12345));
    VERIFY(pApp->WriteProfileString(szSection, _T("StringItem"), _T("Hello")));
    ASSERT(pApp->GetProfileInt(szSection, _T("IntItem"), 0) == 12345);
    ASSERT(pApp->GetProfileString(szSection, _T("StringItem")) == _T("Hello"));
    ASSERT(pApp->GetProfileInt(szSection, _T("Missing"), 7) == 7);
    ASSERT(pApp->GetProfileString(szSection, _T("Missing"), _T("none")) == _T("none"));

    VERIFY(pApp->WriteProfileString(szSection, _T("StringItem"), NULL));  // deletes the entry
    ASSERT(pApp->GetProfileString(szSection, _T("StringItem"), _T("gone")) == _T("gone"));
    VERIFY(pApp->WriteProfileString(szSection, NULL, NULL));  // deletes the section
    // The default -1 passes through an unsigned result, so the cast is needed to get -1 back for
    // the comparison.
    ASSERT((int)pApp->GetProfileInt(szSection, _T("IntItem"), -1) == -1);
}

TEST(AppExamples, ProfileKeyIsBelowTheApplicationsKey) {
    CWinApp* pApp = AfxGetApp();
    // Writing a value first creates the section's key, which is then opened directly.
    VERIFY(pApp->WriteProfileInt(_T("Where"), _T("Value"), 5));
    CString path;
    // The path has the registry key name, then the profile name, then the section, all under the
    // current user's Software key.
    path.Format(_T("Software\\%s\\%s\\Where"), pApp->m_pszRegistryKey, pApp->m_pszProfileName);
    HKEY hKey;
    ASSERT(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) == ERROR_SUCCESS);
    RegCloseKey(hKey);
    // Removes the section again, so that the registry is left without the test's key.
    VERIFY(pApp->WriteProfileString(_T("Where"), NULL, NULL));
}

// Without a display only message-only windows can be made, so the text is set on one.
TEST(AppExamples, WindowTextIntoABufferOrAString) {
    CWnd wnd;
    VERIFY(wnd.CreateMessageOnly(_T("")));
    wnd.SetWindowText(_T("Some text"));
    int nLength = wnd.GetWindowTextLength();
    // The length counts the 9 characters without the terminator, so a buffer needs one more.
    ASSERT(nLength == 9);
    TCHAR szText[32];
    ASSERT(wnd.GetWindowText(szText, 32) == 9);
    ASSERT(_tcscmp(szText, _T("Some text")) == 0);
    // A size of 5 leaves room for 4 characters and the terminator, which gives "Some".
    ASSERT(wnd.GetWindowText(szText, 5) == 4);  // cut to the buffer
    ASSERT(_tcscmp(szText, _T("Some")) == 0);
    CString text;
    // This form sizes the string itself, so the text is not cut.
    wnd.GetWindowText(text);
    ASSERT(text == _T("Some text"));
    ASSERT(wnd.GetDlgItem(1001) == NULL);  // no such child
    // For a window that already has an object, FromHandle returns that object and not a temporary
    // wrapper.
    ASSERT(CWnd::FromHandle(wnd.GetSafeHwnd()) == &wnd);
    wnd.DestroyWindow();
}

}  // namespace
