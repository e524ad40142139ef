#include "DemoOptions.h"

#include "RegistryKeyName.h"

namespace demo {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix, std::wstring& rRest) {
    size_t n = wcslen(prefix);
    // A text shorter than the prefix compares unequal, and rRest is set only on a match:
    // "/HOLD:500" leaves "500".
    if (text.compare(0, n, prefix) != 0) return false;
    rRest = text.substr(n);
    return true;
}

}  // namespace

const char* DemoUsage() {
    return "Usage: Demo [/KEY:<registry key>] [/SCENARIO:<file>] [/WINDOW] [/HOLD:<milliseconds>]\n"
           "  /KEY:       the application's registry key (default \"ROVezo Demo\")\n"
           "  /SCENARIO:  the connection manager's scenario (default DemoData\\scenario.txt)\n"
           "  /WINDOW     the demo's window: the phone, the devices, the tables, the agent commands\n"
           "  /HOLD:      with /WINDOW: close the window that long after the scenario (0: stay)\n";
}

bool ParseDemoOptions(const std::vector<std::wstring>& args, const std::wstring& folder, DemoOptions& rOptions,
                      std::wstring& rError) {
    DemoOptions options;
    options.scenario = folder + L"\\DemoData\\scenario.txt";
    for (const std::wstring& arg : args) {
        std::wstring value;
        if (StartsWith(arg, L"/KEY:", value)) {
            if (!suitecommon::IsRegistryKeyName(value)) {
                rError = L"/KEY: needs a registry key name";
                return false;
            }
            options.registryKey = value;
        } else if (StartsWith(arg, L"/SCENARIO:", value)) {
            if (value.empty()) {
                rError = L"/SCENARIO: needs a file";
                return false;
            }
            wchar_t full[MAX_PATH];
            DWORD n = GetFullPathNameW(value.c_str(), MAX_PATH, full, nullptr);
            options.scenario = n > 0 && n < MAX_PATH ? std::wstring(full, n) : value;
        } else if (arg == L"/WINDOW") {
            options.window = true;
        } else if (StartsWith(arg, L"/HOLD:", value)) {
            if (value.empty() || value.size() > 7 || value.find_first_not_of(L"0123456789") != std::wstring::npos) {
                rError = L"/HOLD: needs a number of milliseconds";
                return false;
            }
            options.holdMs = static_cast<DWORD>(std::stoul(value));
        } else {
            rError = L"unknown argument \"" + arg + L"\"";
            return false;
        }
    }
    rOptions = options;
    return true;
}

}  // namespace demo
