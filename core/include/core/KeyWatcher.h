// The monitor thread that the current phone and the device monitor share: it watches
// registry keys, reads a key after each change of it, hands each reading on, and stops
// on request.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <vector>

#include "core/FollowedKey.h"
#include "core/Handle.h"

namespace rovezo {

// What the watcher does with the readings of one key.
class KeyReader {
public:
    // Reads the key (null while it is missing, which reads as empty) into a reading of its own.
    virtual void Read(HKEY hKey) = 0;
    // Compares the last reading with what is known and tells of a difference.
    virtual void Take() = 0;

protected:
    ~KeyReader() = default;
};

class KeyWatcher {
public:
    KeyWatcher() = default;
    ~KeyWatcher() { Stop(); }
    KeyWatcher(const KeyWatcher&) = delete;
    KeyWatcher& operator=(const KeyWatcher&) = delete;

    // Before Start: the key and its reader, both living longer than the thread. Keys are
    // given inputs first: before a reading is handed on, every key given before it that
    // changed meanwhile has been read and handed on.
    void Watch(FollowedKey& key, KeyReader& reader) { m_watched.push_back({&key, &reader}); }

    // Starts the thread, which runs prepare first (false ends it), reads every key once
    // and then after each change. False, with nothing started, when the stop event or the
    // thread cannot be created or a key could not make its events.
    bool Start(std::function<bool()> prepare = {});
    // Signals the stop and waits up to 3000 ms; a thread still running then is terminated
    // with exit code 0xFFFFFFFF, and waited for once more as long, since termination
    // takes effect later. Then the handles are closed. Nothing to do when not started.
    void Stop();

    HANDLE Thread() const { return m_thread.Get(); }
    HANDLE StopEvent() const { return m_stop.Get(); }
    // Readings thrown away because the key changed while they were made.
    unsigned long OverlappedReadings() const { return m_nOverlapped; }

private:
    struct Watched {
        FollowedKey* key;
        KeyReader* reader;
    };
    static unsigned __stdcall ThreadStart(void* pParam);
    void Run();
    // Reads key i until a reading overlapped no change of it (or the bound is reached),
    // brings its inputs up to date, then hands the reading on.
    void Refresh(size_t i);

    std::vector<Watched> m_watched;
    std::vector<HANDLE> m_events;  // per key its change and its move, in key order; the stop last
    std::function<bool()> m_prepare;
    UniqueHandle m_stop;
    UniqueHandle m_thread;
    std::atomic<unsigned long> m_nOverlapped{0};
};

}  // namespace rovezo
