// The demo's command line:
//   Demo [/KEY:<registry key>] [/SCENARIO:<file>] [/WINDOW] [/HOLD:<milliseconds>]
// With no argument it runs the bundled scenario (DemoData\scenario.txt beside the
// program) under the registry key "ROVezo Demo" and prints what happens.
#pragma once

#include <windows.h>

#include "RegistryKeyName.h"

#include <string>
#include <vector>

namespace demo {

constexpr const wchar_t* kDefaultRegistryKey = suitecommon::kSuiteRegistryKey;

struct DemoOptions {
    std::wstring registryKey = kDefaultRegistryKey;
    std::wstring scenario;  // full path
    bool window = false;    // the top-level window: phone, devices, tables, agent commands
    DWORD holdMs = 0;       // window mode: how long the window stays after the scenario; 0 until closed
};

// args without the program's name; folder: the program's folder for the default scenario.
bool ParseDemoOptions(const std::vector<std::wstring>& args, const std::wstring& folder, DemoOptions& rOptions,
                      std::wstring& rError);

const char* DemoUsage();

}  // namespace demo
