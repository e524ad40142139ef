// The device key of this test process, written as the connection manager writes it.
#pragma once

#include <windows.h>

#include <string>

#include "core/Handle.h"

namespace device_testing {

// "<SoftwareKey()>\ConMgr\Device", below HKEY_LOCAL_MACHINE.
std::wstring DeviceKeyPath();

class DeviceKey {
public:
    DeviceKey();  // creates the key when missing
    ~DeviceKey();
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;

    void Set(const std::wstring& name, const std::wstring& data);
    // Any type and any bytes, the terminating null being the caller's business.
    void SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes);
    void Remove(const std::wstring& name);
    void RemoveAll();
    // Deletes the key itself (and its parent "ConMgr").
    static void Delete();
    static bool Exists();

private:
    rovezo::UniqueKey m_key;
};

}  // namespace device_testing
