#include "core/KeyWatcher.h"

#include <process.h>

namespace rovezo {

namespace {

constexpr DWORD kStopWaitMs = 3000;
constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;
// A key (or an input of it) that never stops changing is still compared after this many
// looks for a change during its reading.
constexpr int kLooksPerChange = 8;

}  // namespace

bool KeyWatcher::Start(std::function<bool()> prepare) {
    if (m_thread) return true;
    for (const Watched& watched : m_watched)
        if (!watched.key->Ready()) return false;
    UniqueHandle stop = CreateAutoResetEvent();
    if (!stop) return false;
    m_events.clear();
    for (const Watched& watched : m_watched) {
        m_events.push_back(watched.key->Changed());
        m_events.push_back(watched.key->Moved());
    }
    m_events.push_back(stop.Get());
    m_stop = std::move(stop);
    m_prepare = std::move(prepare);
    m_thread.Reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &KeyWatcher::ThreadStart, this, 0, nullptr)));
    if (!m_thread) m_stop.Reset();
    return static_cast<bool>(m_thread);
}

void KeyWatcher::Stop() {
    if (m_thread) {
        SetEvent(m_stop.Get());
        // At the end of the process the thread is already gone; at unload it may be held in a send.
        if (WaitForSingleObject(m_thread.Get(), kStopWaitMs) != WAIT_OBJECT_0) {
            TerminateThread(m_thread.Get(), kTerminatedExitCode);
            WaitForSingleObject(m_thread.Get(), kStopWaitMs);
        }
    }
    m_thread.Reset();
    m_stop.Reset();
}

unsigned __stdcall KeyWatcher::ThreadStart(void* pParam) {
    static_cast<KeyWatcher*>(pParam)->Run();
    return 0;
}

void KeyWatcher::Run() {
    if (m_prepare && !m_prepare()) return;
    for (size_t i = 0; i < m_watched.size(); ++i) Refresh(i);
    const DWORD nKeyEvents = static_cast<DWORD>(m_events.size() - 1);
    for (;;) {
        const DWORD woken = WaitForMultipleObjectsEx(static_cast<DWORD>(m_events.size()), m_events.data(), FALSE,
                                                     INFINITE, TRUE) -
                            WAIT_OBJECT_0;
        // The stop, an alert or a failed wait.
        if (woken >= nKeyEvents) return;
        if (woken % 2) m_watched[woken / 2].key->Follow();
        Refresh(woken / 2);
    }
}

void KeyWatcher::Refresh(size_t i) {
    const Watched& watched = m_watched[i];
    bool bRead = true;
    for (int look = 1;; ++look) {
        if (bRead) {
            // Asked before the reading, so that a change made while it runs is signalled.
            watched.key->Arm();
            watched.reader->Read(watched.key->Key());
            bRead = false;
        }
        if (look == kLooksPerChange) break;  // what is signalled stays for the next wait
        // One look at this key and its inputs.
        const DWORD nEvents = static_cast<DWORD>(2 * (i + 1));
        const DWORD seen = WaitForMultipleObjects(nEvents, m_events.data(), FALSE, 0) - WAIT_OBJECT_0;
        if (seen >= nEvents) break;
        const size_t changed = seen / 2;
        if (seen % 2) m_watched[changed].key->Follow();
        if (changed == i) {
            bRead = true;
            ++m_nOverlapped;
        } else {
            Refresh(changed);
        }
    }
    watched.reader->Take();
}

}  // namespace rovezo
