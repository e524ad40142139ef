/*
 * Gives a test direct control over the registry values that the device monitor reads. An object
 * opens or creates the key and holds it open, and its methods write and delete values through that
 * handle, while Delete and Exists work by path and need no object. Failed writes and single
 * deletions are not reported.
 */
#include "DeviceKey.h"

#include <vector>

#include "support/RawRegistry.h"
#include "support/TestApp.h"

namespace device_testing {

std::wstring DeviceKeyPath() { return testing_support::TestApp().SoftwareKey() + L"\\ConMgr\\Device"; }

DeviceKey::DeviceKey() : m_key(raw_registry::CreateKeyOwned(HKEY_LOCAL_MACHINE, DeviceKeyPath(), KEY_ALL_ACCESS)) {}

DeviceKey::~DeviceKey() = default;

void DeviceKey::Set(const std::wstring& name, const std::wstring& data) {
    SetRaw(name, REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void DeviceKey::SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
    RegSetValueExW(m_key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
}

void DeviceKey::Remove(const std::wstring& name) { RegDeleteValueW(m_key.Get(), name.c_str()); }

void DeviceKey::RemoveAll() {
    std::vector<wchar_t> name(16384);
    for (;;) {
        // Reset for each call, which overwrites it with the length of the name found.
        DWORD chars = static_cast<DWORD>(name.size());
        // Index 0 every time, because deleting a value moves the following ones down.
        if (RegEnumValueW(m_key.Get(), 0, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        if (RegDeleteValueW(m_key.Get(), name.data()) != ERROR_SUCCESS) return;
    }
}

void DeviceKey::Delete() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (testing_support::TestApp().SoftwareKey() + L"\\ConMgr").c_str());
}

bool DeviceKey::Exists() { return raw_registry::KeyExists(HKEY_LOCAL_MACHINE, DeviceKeyPath()); }

}  // namespace device_testing
