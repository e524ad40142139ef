// What the device monitor's thread keeps: the watched device key, a reading of it, and
// the records of sends that ran out of time.
#pragma once

#include "ROVezo/DeviceMonitor.h"
#include "core/FollowedKey.h"
#include "core/KeyWatcher.h"
#include "DeviceRef.h"
#include "UnansweredSends.h"

struct CDeviceMonitor::Monitor {
    explicit Monitor(CDeviceMonitor& monitor);

    // A reading of the key's device values, compared with the current list when it is taken.
    class DeviceReader final : public rovezo::KeyReader {
    public:
        explicit DeviceReader(CDeviceMonitor& monitor) : m_monitor(monitor) {}
        void Read(HKEY hKey) override;
        void Take() override;

    private:
        CDeviceMonitor& m_monitor;
        rovezo::DeviceRefs m_reading;
    };

    rovezo::FollowedKey deviceKey;
    rovezo::UnansweredSends unanswered;  // guarded by m_csCallbackWnd
    DeviceReader reader;
    rovezo::KeyWatcher watcher;  // last, so that it stops before the rest goes
};
