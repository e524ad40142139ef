// An application of the suite, built outside the library's tree.
#include <ROVezo/ROVezo.h>

#include <cstdio>

class CConsumerApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey(L"ROVezo Package Check");
        BOOL ok = COrvaneApp::InitInstance();
        std::printf("key: Software\\%ls\ninit: %d\nclass: %s\n", m_pszRegistryKey, ok,
                    GetRuntimeClass()->m_lpszClassName);
        return FALSE;
    }
};

CConsumerApp theApp;
