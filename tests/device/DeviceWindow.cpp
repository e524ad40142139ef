/*
 * Turns the monitor's device messages and its current list into plain values that tests can
 * compare and print. For each device message the window calls Handle, which runs the hook, copies
 * the record behind lParam and appends the copy under m_lock. Events returns a copy of that list
 * under the same lock, so a test may read it while messages still come in. CurrentDevices asks the
 * monitor directly and releases each record once it is copied.
 */
#include "DeviceWindow.h"

namespace device_testing {

namespace {
Device Copy(const CDeviceInfo& info) { return {info.GetPort(), info.GetModel().GetString(), info.GetSN().GetString()}; }
}  // namespace

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.port << " ";
    for (wchar_t c : d.model) *os << static_cast<char>(c);
    *os << ";";
    for (wchar_t c : d.sn) *os << static_cast<char>(c);
}

void PrintTo(const DeviceEvent& e, std::ostream* os) {
    *os << (e.wParam == 0 ? "arrived " : e.wParam == static_cast<WPARAM>(-1) ? "gone " : "wParam? ");
    PrintTo(e.device, os);
}

std::vector<Device> CurrentDevices() {
    CDeviceInfoArray records;
    DeviceMonitor().GetDeviceInfoArray(records);
    std::vector<Device> devices;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        devices.push_back(Copy(*records[i]));
        records[i]->InternalRelease();
    }
    return devices;
}

// m_window is the last member declared, so the hook, the lock and the list exist before the window
// can call Handle.
DeviceWindow::DeviceWindow(Hook hook)
    : m_hook(std::move(hook)), m_window([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }) {}

LRESULT DeviceWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != OVWM_PHONE_DEVICE_CHANGED) return 0;
    const CDeviceInfo& info = *reinterpret_cast<const CDeviceInfo*>(lParam);
    if (m_hook) m_hook(wParam, info);
    DeviceEvent event{wParam, Copy(info)};
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.push_back(event);
    return 0;
}

std::vector<DeviceEvent> DeviceWindow::Events() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
}

bool DeviceWindow::WaitForEvents(size_t n, DWORD timeoutMs) const {
    return m_window.WaitForCount(OVWM_PHONE_DEVICE_CHANGED, n, timeoutMs);
}

}  // namespace device_testing
