// The object that made a rowset (its command, or its session), held for the rowset's
// life: a reference on it and, for a command, a place in the command's count of open
// rowsets, so that the command refuses to change what they came from (DB_E_OBJECTOPEN).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>

#include "ComSupport.h"

namespace orvsql {

struct CreatorRef {
    IUnknown* object;
    std::atomic<long>* openRowsets;  // null for a session
};

class CreatorHold {
public:
    explicit CreatorHold(const CreatorRef& creator) noexcept
        : m_object(creator.object), m_openRowsets(creator.openRowsets) {
        if (m_openRowsets) ++*m_openRowsets;
    }
    ~CreatorHold() {
        if (m_openRowsets) --*m_openRowsets;
    }
    CreatorHold(const CreatorHold&) = delete;
    CreatorHold& operator=(const CreatorHold&) = delete;

    IUnknown* Get() const noexcept { return m_object.Get(); }

private:
    ComPtr<IUnknown> m_object;
    std::atomic<long>* m_openRowsets;
};

}  // namespace orvsql
