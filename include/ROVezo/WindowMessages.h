// The library's registered window messages. An application registers the same name
// with RegisterWindowMessageW to learn the same number, or uses the numbers below.
#pragma once

#include <windows.h>
#include "Export.h"

#define OVWM_CURRENT_PHONE_CHANGED_NAME L"OVWM_CURRENT_PHONE_CHANGED"
#define OVWM_PHONE_DEVICE_CHANGED_NAME L"OVWM_PHONE_DEVICE_CHANGED"

// Registered when the library loads, before its entry point runs.
ROVEZO_API extern const UINT OVWM_CURRENT_PHONE_CHANGED;
ROVEZO_API extern const UINT OVWM_PHONE_DEVICE_CHANGED;
