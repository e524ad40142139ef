// Catches the debug traces (OutputDebugString) of the test's own thread, as a debug
// output monitor would, for the length of one call.
#pragma once

#include "core/Handle.h"

#include <functional>
#include <string>

namespace testing_support {

class DebugOutputMonitor {
public:
    DebugOutputMonitor();
    ~DebugOutputMonitor();
    DebugOutputMonitor(const DebugOutputMonitor&) = delete;
    DebugOutputMonitor& operator=(const DebugOutputMonitor&) = delete;

    // The first trace of this process made during the call, empty when none. A second
    // trace in the same call waits for the platform's time limit and is not kept.
    std::string TraceOf(const std::function<void()>& call);

private:
    rovezo::UniqueHandle m_mapping;
    rovezo::UniqueHandle m_bufferReady;
    rovezo::UniqueHandle m_dataReady;
    const char* m_view = nullptr;
};

}  // namespace testing_support
