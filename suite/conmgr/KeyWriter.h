// Writes the steps into the keys that the suite's applications watch: the phone
// function key and "CurrentPhone" below HKEY_CURRENT_USER, the device key below
// HKEY_LOCAL_MACHINE, all below "Software\<application's registry key>".
#pragma once

#include "ConnectionValues.h"
#include "Steps.h"

namespace conmgr {

// Carries out one step that writes keys (not probe or watch); false, with the reason in
// rError, when a key cannot be written.
bool ApplyStep(const Step& step, std::wstring& rError);

}  // namespace conmgr
