// What the demo tells about the connected phone and the attached devices, as lines of
// text for the console and the window alike.
#pragma once

#include "DatabaseReport.h"

#include <ROVezo/ROVezo.h>

#include <vector>

namespace demo {

// "Velmor 3G", ..., or "none" when no model is known.
CString FamilyName();
// The organiser kinds from SupportOrganiser, e.g. "schedule, to-do, memo" or "none".
CString OrganiserKinds();
// "organiser: schedule, to-do, memo; SupportMMS, SupportSetting": the organiser kinds and
// the message and profile getters that answer yes.
CString SupportSummary();
// One line per capability getter, grouped: phonebook, organiser, messages and profiles.
std::vector<CString> CapabilityLines();
// The phonebook (both memories), organiser and profile limits as Load gives them.
std::vector<CString> RestrictionLines();
// Port, model and serial number per attached device.
Rows DeviceRows();
// "port 3: N970 (SN 356938035643809)" per attached device, or "no devices".
std::vector<CString> DeviceLines();

}  // namespace demo
