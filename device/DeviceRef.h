// One counted reference to a device record, released when the owner goes.
#pragma once

#include "ROVezo/DeviceMonitor.h"

#include <utility>
#include <vector>

namespace rovezo {

class DeviceRef {
public:
    DeviceRef() noexcept = default;
    // Takes over a reference that the caller holds.
    static DeviceRef Adopt(CDeviceInfo* pInfo) noexcept { return DeviceRef(pInfo); }
    // Adds a reference of its own.
    static DeviceRef Share(CDeviceInfo* pInfo) {
        if (pInfo) pInfo->InternalAddRef();
        return DeviceRef(pInfo);
    }
    ~DeviceRef() { Reset(); }
    DeviceRef(const DeviceRef& other) : DeviceRef(Share(other.m_p).Release()) {}
    DeviceRef(DeviceRef&& other) noexcept : m_p(other.Release()) {}
    DeviceRef& operator=(DeviceRef other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }

    CDeviceInfo* Get() const noexcept { return m_p; }
    // Hands the reference to the caller.
    CDeviceInfo* Release() noexcept { return std::exchange(m_p, nullptr); }
    void Reset() noexcept {
        if (CDeviceInfo* p = Release()) p->InternalRelease();
    }

private:
    explicit DeviceRef(CDeviceInfo* pInfo) noexcept : m_p(pInfo) {}
    CDeviceInfo* m_p = nullptr;
};

using DeviceRefs = std::vector<DeviceRef>;

// Adopts the references that the array's pointers stand for; the array is emptied.
inline DeviceRefs AdoptAll(CDeviceInfoArray& arrRecords) {
    DeviceRefs refs;
    refs.reserve(static_cast<size_t>(arrRecords.GetSize()));
    for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i) refs.push_back(DeviceRef::Adopt(arrRecords[i]));
    arrRecords.RemoveAll();
    return refs;
}

// Hands the references over to an array of pointers; refs is emptied.
inline void ReleaseInto(DeviceRefs& refs, CDeviceInfoArray& arrRecords) {
    for (DeviceRef& ref : refs) arrRecords.Add(ref.Release());
    refs.clear();
}

}  // namespace rovezo
