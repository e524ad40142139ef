#include "DebugOutput.h"

#include <cstring>

namespace testing_support {

namespace {

// The platform's shared buffer: the writer's process id, then the text and its null.
constexpr DWORD kBufferBytes = 4096;

}  // namespace

DebugOutputMonitor::DebugOutputMonitor()
    : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes, L"DBWIN_BUFFER")),
      m_bufferReady(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
      m_dataReady(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")) {
    if (m_mapping) m_view = static_cast<const char*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_READ, 0, 0, 0));
}

DebugOutputMonitor::~DebugOutputMonitor() {
    if (m_view) UnmapViewOfFile(m_view);
}

std::string DebugOutputMonitor::TraceOf(const std::function<void()>& call) {
    if (!m_view || !m_bufferReady || !m_dataReady) return "no debug output monitor";
    SetEvent(m_bufferReady.Get());
    call();
    ResetEvent(m_bufferReady.Get());
    if (WaitForSingleObject(m_dataReady.Get(), 0) != WAIT_OBJECT_0) return std::string();
    DWORD pid = 0;
    std::memcpy(&pid, m_view, sizeof pid);
    if (pid != GetCurrentProcessId()) return std::string();
    return std::string(m_view + sizeof pid, strnlen(m_view + sizeof pid, kBufferBytes - sizeof pid));
}

}  // namespace testing_support
