// Example of the reference: a window registered with both monitors, its message map, and
// the end of the message loop.
#include <ROVezo/ROVezo.h>

namespace examples {

//! [window]
class CPhoneWindow : public CWnd {
public:
    BOOL Create() {
        // A message-only window is enough to receive the monitors' messages.
        if (!CreateEx(0, AfxRegisterWndClass(0), L"phone", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)) return FALSE;
        CurrentPhone().RegisterChangeNotify(this);
        DeviceMonitor().RegisterCallbackWindow(this);
        return TRUE;
    }

protected:
    // Runs on this window's thread, inside the monitor's send: keep it short.
    LRESULT OnPhoneChanged(WPARAM wParam, LPARAM lParam) {
        const CurrentPhoneInfo* info = reinterpret_cast<const CurrentPhoneInfo*>(lParam);
        m_bOnline = wParam != 0;
        m_strModel = info ? info->strModel : CString();  // without the maker's prefix
        return 0;
    }
    // wParam 0: the device arrived, -1: it went away. The record lives for the call only.
    LRESULT OnDeviceChanged(WPARAM wParam, LPARAM lParam) {
        const CDeviceInfo* device = reinterpret_cast<const CDeviceInfo*>(lParam);
        if (device && wParam == 0) m_strLastDevice = device->GetModel();  // with the maker's prefix
        return 0;
    }
    // The loop ends on WM_QUIT only.
    afx_msg void OnDestroy() { PostQuitMessage(0); }

    DECLARE_MESSAGE_MAP()

private:
    bool m_bOnline = false;
    CString m_strModel;
    CString m_strLastDevice;
};

BEGIN_MESSAGE_MAP(CPhoneWindow, CWnd)
ON_REGISTERED_MESSAGE(OVWM_CURRENT_PHONE_CHANGED, OnPhoneChanged)
ON_REGISTERED_MESSAGE(OVWM_PHONE_DEVICE_CHANGED, OnDeviceChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()
//! [window]

//! [application]
class CExampleApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey(L"ROVezo Demo");  // first: every registry path of the library uses it
        if (!COrvaneApp::InitInstance()) return FALSE;
        if (!m_window.Create()) return FALSE;
        m_pMainWnd = &m_window;
        return TRUE;  // TRUE: Run() pumps messages until WM_QUIT
    }

private:
    CPhoneWindow m_window;
};
//! [application]

}  // namespace examples
