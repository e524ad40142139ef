// What the demo tells about the connected phone and the attached devices, as lines of
// text for the console and the window alike.
#pragma once

#include <ROVezo/ROVezo.h>

#include <vector>

namespace demo {

// "Velmor 3G", ..., or "none" when no model is known.
CString FamilyName();
// The organiser kinds from SupportOrganiser, e.g. "schedule, to-do, memo" or "none".
CString OrganiserKinds();
// One line per capability getter, grouped: phonebook, organiser, messages and profiles.
std::vector<CString> CapabilityLines();
// The phonebook (both memories), organiser and profile limits as Load gives them.
std::vector<CString> RestrictionLines();
// "port 3: N970 (SN 356938035643809)" per attached device, or "no devices".
std::vector<CString> DeviceLines();

}  // namespace demo
