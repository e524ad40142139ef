// A window that records the device messages it gets, with a copy of each record made
// while the message is handled (the record may be gone afterwards).
#pragma once

#include <ROVezo/DeviceMonitor.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "support/RecordingWindow.h"

namespace device_testing {

// A copy of a record's port, model and serial number.
struct Device {
    unsigned int port;
    std::wstring model;
    std::wstring sn;
    bool operator==(const Device& o) const { return port == o.port && model == o.model && sn == o.sn; }
};
void PrintTo(const Device& d, std::ostream* os);

// The monitor's current devices, copied; the references handed out are released.
std::vector<Device> CurrentDevices();

struct DeviceEvent {
    WPARAM wParam;
    Device device;
    bool operator==(const DeviceEvent& o) const { return wParam == o.wParam && device == o.device; }
};
void PrintTo(const DeviceEvent& e, std::ostream* os);

inline DeviceEvent Arrived(unsigned int port, const wchar_t* model, const wchar_t* sn) {
    return {0, {port, model, sn}};
}
inline DeviceEvent Gone(unsigned int port, const wchar_t* model, const wchar_t* sn) {
    return {static_cast<WPARAM>(-1), {port, model, sn}};
}

class DeviceWindow {
public:
    // The hook runs inside the send, before the record is copied.
    using Hook = std::function<void(WPARAM wParam, const CDeviceInfo& info)>;
    explicit DeviceWindow(Hook hook = {});

    HWND Handle() const { return m_window.Handle(); }
    std::vector<DeviceEvent> Events() const;
    // True when at least n device messages arrived within the time.
    bool WaitForEvents(size_t n, DWORD timeoutMs = 10000) const;
    void Destroy() { m_window.Destroy(); }

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    Hook m_hook;
    mutable std::mutex m_lock;
    std::vector<DeviceEvent> m_events;
    testing_support::RecordingWindow m_window;
};

}  // namespace device_testing
