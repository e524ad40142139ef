// The command line the agent launcher gives every agent program:
//   <program path> /WND:<window> /OP:<operation text>
// The program path is not quoted and may hold blanks; the window is the caller's window
// handle in upper-case hexadecimal without leading zeros (0 for none); the operation text
// runs to the end of the line, e.g. "Load /MEM:SM".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace suitecommon {

// Length of the program path: the text up to the last " /WND:". A folder name may hold
// that text; the window and the operation text never do, since a password holds no blank.
// npos when the line has none.
size_t ProgramPathLength(std::wstring_view line);

// A command line taken apart. The operation "Move /TYPE:3" has verb "Move", option "TYPE"
// and value "3"; an operation without a switch has an empty option and value.
struct AgentRequest {
    std::wstring program;
    unsigned long window = 0;
    std::wstring verb;
    std::wstring option;
    std::wstring value;
};

// False, leaving the request unspecified, for a line not of the form above or with an
// operation text the launcher never builds.
bool ParseAgentCommandLine(std::wstring_view line, AgentRequest& request);

// The caller's window. A window handle has 32 significant bits in 32- and 64-bit processes
// alike, and a 64-bit process widens the 32-bit value with its sign, as Windows does.
inline HWND WindowHandle(const AgentRequest& request) {
    return static_cast<HWND>(LongToHandle(static_cast<LONG>(request.window)));
}

// The line cut after its first "/PWD:": all of it that may be shown or written anywhere.
std::wstring WithoutPassword(std::wstring_view line);

}  // namespace suitecommon
