// The application object of every test program: a COrvaneApp with a registry key of
// its own per process, which records the message boxes shown through it.
#pragma once

#include <ROVezo/OrvaneApp.h>

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct ShownMessageBox {
    std::wstring text;
    UINT type;
};

class CTestApp : public COrvaneApp {
public:
    CTestApp();
    ~CTestApp() override;

    // "ROVezoTests\<process id>-<tick>": unique for this test process.
    const wchar_t* RegistryKey() const { return m_pszRegistryKey; }
    // The full key below HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE: "Software\<RegistryKey()>".
    std::wstring SoftwareKey() const;
    // Deletes what this process wrote below its key in both roots.
    void DeleteRegistryKeys() const;

    int DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    std::vector<ShownMessageBox> MessageBoxes() const;

    using COrvaneApp::SetRegistryKey;

private:
    mutable std::mutex m_lock;
    std::vector<ShownMessageBox> m_boxes;
};

CTestApp& TestApp();

}  // namespace testing_support
