/*
 * Gives the test process a registry key of its own and records message boxes instead of showing
 * them. The constructor publishes the object for TestApp().
 */
#include "support/TestApp.h"

namespace testing_support {

namespace {
CTestApp* g_testApp = nullptr;
}

CTestApp::CTestApp() {
    wchar_t key[64];
    // Process 1234 at tick 56789 gets "ROVezoTests\1234-56789"; the longest result has 33
    // characters.
    wsprintfW(key, L"ROVezoTests\\%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(key);
    g_testApp = this;
}

CTestApp::~CTestApp() { g_testApp = nullptr; }

std::wstring CTestApp::SoftwareKey() const { return std::wstring(L"Software\\") + m_pszRegistryKey; }

void CTestApp::DeleteRegistryKeys() const {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) RegDeleteTreeW(root, SoftwareKey().c_str());
}

// A null prompt is recorded as an empty text. IDOK lets the caller go on without a user.
int CTestApp::DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_boxes.push_back({lpszPrompt ? lpszPrompt : L"", nType});
    return IDOK;
}

std::vector<ShownMessageBox> CTestApp::MessageBoxes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_boxes;
}

// May be called only while a CTestApp exists.
CTestApp& TestApp() { return *g_testApp; }

}  // namespace testing_support
