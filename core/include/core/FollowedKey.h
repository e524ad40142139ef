// A registry key watched for changes of its values and followed when it is deleted and
// created again.
#pragma once

#include <afx.h>
#include <windows.h>

#include <vector>

#include "core/Handle.h"
#include "core/Registry.h"

namespace rovezo {

// A deleted key does not signal its own watch on every platform, so beside the key its
// parent is watched for subkeys that come and go. While the key is missing, the nearest
// ancestor that exists is watched for its subkeys, and so is that ancestor's parent, so
// that the key's return and the ancestor's own deletion are both noticed.
class FollowedKey {
public:
    // strPath lies below hRoot; the key is opened with samRights and KEY_NOTIFY.
    FollowedKey(HKEY hRoot, const CString& strPath, REGSAM samRights);
    FollowedKey(const FollowedKey&) = delete;
    FollowedKey& operator=(const FollowedKey&) = delete;

    // False when its events could not be created: then it watches nothing.
    bool Ready() const { return m_changed && m_moved; }

    // Takes over a key opened on this path (null: none). Watches start at the next Arm,
    // on the watching thread: a registration ends with the thread that made it.
    void Adopt(HKEY hKey);
    // After Moved() was signalled: lets go of what is open and looks for the key again.
    void Follow();
    // Asks for the next change of the key's values; a key found deleted is followed first.
    void Arm();
    // Closes the key and ends every watch.
    void Close() { Drop(); }

    // The open key; null while it is missing.
    HKEY Key() const { return m_key.Get(); }
    // Auto-reset events: the key's values changed; subkeys came or went around it.
    HANDLE Changed() const { return m_changed.Get(); }
    HANDLE Moved() const { return m_moved.Get(); }

private:
    void Drop();
    // Opens the key or, while it is missing, watches where it would come.
    void Locate();
    // Watches the subkeys of the key at this depth (1 is the path's first part).
    bool WatchSubkeys(size_t nDepth, UniqueKey& key);

    HKEY m_hRoot;
    std::vector<CString> m_prefixes;  // [d - 1] is the path's first d parts
    REGSAM m_samRights;
    UniqueKey m_key;
    UniqueKey m_near;  // the key's parent, or while it is missing its nearest existing ancestor
    UniqueKey m_far;   // while the key is missing, that ancestor's parent
    bool m_bPlaceWatched = false;
    UniqueHandle m_changed;
    UniqueHandle m_moved;
};

}  // namespace rovezo
