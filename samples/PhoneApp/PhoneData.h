// The sample's work with the phone's data: the phonebook loaded from the phone through
// its agent, and its names read back from the database the agent wrote.
#pragma once

#include <ROVezo/ROVezo.h>

#include <vector>

namespace phoneapp {

// Runs the phonebook's load agent for both memories, reporting to the window; true when
// it succeeded.
bool LoadPhonebook(CWnd* pWindow);

// The phonebook's names, in the table's order; empty when the database cannot be read.
std::vector<CString> PhonebookNames();

}  // namespace phoneapp
