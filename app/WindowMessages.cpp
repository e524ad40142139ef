// Registered by the library's static initialisation, before its entry point runs.
#include "ROVezo/WindowMessages.h"

const UINT OVWM_CURRENT_PHONE_CHANGED = RegisterWindowMessageW(OVWM_CURRENT_PHONE_CHANGED_NAME);
const UINT OVWM_PHONE_DEVICE_CHANGED = RegisterWindowMessageW(OVWM_PHONE_DEVICE_CHANGED_NAME);
