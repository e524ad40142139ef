// The program entry of an application built on the framework layer: it runs the
// application object that the program constructs as a global.
#include "afxwin.h"

namespace {
// The command line without the program's own name, as the application object expects it.
LPWSTR ArgumentsOf(LPWSTR line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, ArgumentsOf(GetCommandLineW()), nCmdShow);
}
