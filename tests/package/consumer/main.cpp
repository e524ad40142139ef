// An application of the suite, built outside the library's tree. It touches one exported
// name of each subsystem, so that a header or an export missing from the package fails
// its build or its start.
#include <ROVezo/ROVezo.h>

#include <cstdio>

class CConsumerApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey(L"ROVezo Package Check");
        BOOL ok = COrvaneApp::InitInstance();
        std::printf("key: Software\\%ls\ninit: %d\nclass: %s\n", m_pszRegistryKey, ok,
                    GetRuntimeClass()->m_lpszClassName);

        CDeviceInfoArray devices;
        DeviceMonitor().GetDeviceInfoArray(devices);
        CComnAgent agent(L"package check", AGENT_NO_PROGRAMS);
        CRestrictPhonebook restrict;
        PimMdb::CPhonebookAccessor record;
        CIndexHelper indexes;
        CPhoneNo number(L"+100");
        CStrLength length;
        std::printf("online: %d\ndevices: %d\n", CurrentPhone().IsOnline() ? 1 : 0,
                    static_cast<int>(devices.GetSize()));
        for (INT_PTR i = 0; i < devices.GetSize(); ++i) devices[i]->InternalRelease();
        return FALSE;
    }
};

CConsumerApp theApp;
