#include "core/FollowedKey.h"

namespace rovezo {

namespace {

// A subkey may come between the look for it and the watch that would have seen it come;
// then the look is made again, this many times at most.
constexpr int kLocateRounds = 8;

std::vector<CString> Prefixes(const CString& strPath) {
    std::vector<CString> prefixes;
    for (int start = 0; start <= strPath.GetLength();) {
        int end = strPath.Find(L'\\', start);
        if (end < 0) end = strPath.GetLength();
        if (end > start) prefixes.push_back(strPath.Left(end));
        start = end + 1;
    }
    return prefixes;
}

}  // namespace

FollowedKey::FollowedKey(HKEY hRoot, const CString& strPath, REGSAM samRights)
    : m_hRoot(hRoot),
      m_prefixes(Prefixes(strPath)),
      m_samRights(samRights | KEY_NOTIFY),
      m_changed(CreateAutoResetEvent()),
      m_moved(CreateAutoResetEvent()) {}

void FollowedKey::Drop() {
    m_bPlaceWatched = false;
    m_key.Reset();
    m_near.Reset();
    m_far.Reset();
    // Closing a watched key signals its event: that is no change to tell of.
    if (m_changed) ResetEvent(m_changed.Get());
    if (m_moved) ResetEvent(m_moved.Get());
}

bool FollowedKey::WatchSubkeys(size_t nDepth, UniqueKey& key) {
    if (nDepth == 0) return false;  // the root itself is always there
    key = OpenKey(m_hRoot, m_prefixes[nDepth - 1], KEY_NOTIFY);
    return key &&
           RegNotifyChangeKeyValue(key.Get(), FALSE, REG_NOTIFY_CHANGE_NAME, m_moved.Get(), TRUE) == ERROR_SUCCESS;
}

void FollowedKey::Adopt(HKEY hKey) {
    Drop();
    m_key.Reset(hKey);
}

void FollowedKey::Follow() {
    Drop();
    Locate();
}

void FollowedKey::Locate() {
    m_bPlaceWatched = true;
    if (!Ready() || m_prefixes.empty()) return;
    const size_t depth = m_prefixes.size();
    for (int round = 0; round < kLocateRounds; ++round) {
        if (!m_key) m_key = OpenKey(m_hRoot, m_prefixes[depth - 1], m_samRights);
        if (m_key) {
            // Its deletion shows in its parent; a key that went meanwhile shows when it is armed.
            WatchSubkeys(depth - 1, m_near);
            return;
        }
        size_t nearest = depth - 1;
        while (nearest > 0 && !OpenKey(m_hRoot, m_prefixes[nearest - 1], KEY_NOTIFY)) --nearest;
        if (nearest == 0) return;  // nothing of the path is there to watch
        if (WatchSubkeys(nearest, m_near)) {
            WatchSubkeys(nearest - 1, m_far);
            // Armed first and looked after, so that a step down that came meanwhile is found now.
            if (!OpenKey(m_hRoot, m_prefixes[nearest], KEY_NOTIFY)) return;
        }
        Drop();
        m_bPlaceWatched = true;
    }
}

void FollowedKey::Arm() {
    if (!m_bPlaceWatched) Locate();
    if (!m_key) return;
    if (RegNotifyChangeKeyValue(m_key.Get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, m_changed.Get(), TRUE) !=
        ERROR_KEY_DELETED)
        return;
    Follow();
    if (m_key) RegNotifyChangeKeyValue(m_key.Get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, m_changed.Get(), TRUE);
}

}  // namespace rovezo
