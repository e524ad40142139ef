// The smallest suite application: it runs the suite's start-up and reports it.
#include <ROVezo/ROVezo.h>

#include <cstdio>

class CSampleApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey(L"ROVezo Sample");
        wchar_t before[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, before);
        BOOL ok = COrvaneApp::InitInstance();
        wchar_t after[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, after);
        std::printf("COrvaneApp::InitInstance: %s\n", ok ? "TRUE" : "FALSE");
        std::printf("registry key: Software\\%ls\n", m_pszRegistryKey);
        std::printf("current directory: %ls -> %ls\n", before, after);
        std::printf("run-time class: %s, base %s\n", GetRuntimeClass()->m_lpszClassName,
                    GetRuntimeClass()->GetBaseClass()->m_lpszClassName);
        std::printf("messages: OVWM_CURRENT_PHONE_CHANGED=0x%04X OVWM_PHONE_DEVICE_CHANGED=0x%04X\n",
                    OVWM_CURRENT_PHONE_CHANGED, OVWM_PHONE_DEVICE_CHANGED);
        SetActiveType(static_cast<OrvaneType>(7));
        std::printf("active type: %d\n", static_cast<int>(GetActiveType()));
        std::fflush(stdout);
        return FALSE;  // nothing to pump: end after the report
    }
};

CSampleApp theApp;
