// The values of the device key: each one's name is the port, its data "<model>;<serial number>".
#pragma once

#include "ROVezo/DeviceMonitor.h"
#include "DeviceRef.h"

namespace rovezo {

// Ports are below this; a name that converts to anything else is rejected.
constexpr unsigned int kPortLimit = 256;

// A new record for an accepted REG_SZ value, or null when the port or the data is bad.
CDeviceInfo* ParseDeviceValue(const wchar_t* pszName, const CString& strData);

// The accepted device values of the key, in enumeration order; a null key has none.
DeviceRefs ReadDeviceValues(HKEY hKey);

}  // namespace rovezo
