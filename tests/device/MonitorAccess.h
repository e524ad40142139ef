// The monitor's protected operations and state, for tests and benchmarks: a member
// named through a derived class may be taken as a pointer and used on the singleton.
#pragma once

#include <ROVezo/DeviceMonitor.h>

#include "core/Handle.h"

namespace device_testing {

struct MonitorAccess : CDeviceMonitor {
    static void Stop() { (DeviceMonitor().*&MonitorAccess::StopMonitor)(); }
    // One reading of the device key with its comparison and messages, on the caller's thread.
    static void Read() {
        CDeviceMonitor& monitor = DeviceMonitor();
        rovezo::UniqueKey key((monitor.*&MonitorAccess::OpenDeviceKey)());
        (monitor.*&MonitorAccess::CollectDeviceInfo)(key.Get());
    }
    static HANDLE Thread() { return DeviceMonitor().*&MonitorAccess::m_hThread; }
    static size_t UnansweredRecords() { return (DeviceMonitor().*&MonitorAccess::UnansweredRecordCount)(); }
    static unsigned long OverlappedReadings() { return (DeviceMonitor().*&MonitorAccess::OverlappedReadingCount)(); }
    static INT_PTR WindowCount() { return (DeviceMonitor().*&MonitorAccess::m_arrCallbackWnd).GetSize(); }
    static CRITICAL_SECTION* DeviceLock() { return &(DeviceMonitor().*&MonitorAccess::m_csDeviceInfo).m_sect; }
    static CRITICAL_SECTION* WindowLock() { return &(DeviceMonitor().*&MonitorAccess::m_csCallbackWnd).m_sect; }
};

}  // namespace device_testing
