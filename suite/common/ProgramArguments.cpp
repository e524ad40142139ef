#include "ProgramArguments.h"

#include <windows.h>
#include <shellapi.h>

namespace suitecommon {

std::vector<std::wstring> ProgramArguments() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < argc; ++i) args.emplace_back(argv[i]);
    LocalFree(argv);
    return args;
}

}  // namespace suitecommon
