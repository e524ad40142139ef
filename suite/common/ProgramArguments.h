// The arguments of this program's command line, split as the C runtime splits them.
#pragma once

#include <string>
#include <vector>

namespace suitecommon {

// Without the program name; empty when the line cannot be split.
std::vector<std::wstring> ProgramArguments();

}  // namespace suitecommon
