// Writes the steps into the keys that the suite's applications watch: the phone
// function key and "CurrentPhone" below HKEY_CURRENT_USER, the device key below
// HKEY_LOCAL_MACHINE, all below "Software\<application's registry key>".
#pragma once

#include "Steps.h"

namespace conmgr {

// The name of the extra "CurrentPhone" value that tells the agent programs which
// simulated phone file is connected.
constexpr const wchar_t* kPhoneFileValue = L"PhoneFile";

// Carries out one step; false, with the reason in rError, when a key cannot be written.
bool ApplyStep(const Step& step, std::wstring& rError);

}  // namespace conmgr
