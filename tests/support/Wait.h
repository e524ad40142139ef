// Waiting in tests: for a condition, never for a fixed time when a condition will do.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace testing_support {

// Polls the condition until it holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// Runs a program of the test folder (or a full path) with the arguments and waits for
// it; its exit code, or -1 when it could not start or did not end within the time.
int RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs = 30000);

// The folder of the running test program, with no trailing separator.
std::wstring TestFolder();

}  // namespace testing_support
