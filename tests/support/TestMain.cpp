// Test main: the application object exists before the first test, as in a program,
// and the registry keys of the process are removed after the last.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/Handle.h"
#include "support/TestApp.h"

testing_support::CTestApp theTestApp;

namespace {

// Signalled by each thread that starts; it stays for the process's life.
rovezo::UniqueHandle g_threadStarted;

// Runs on each new thread once it is fully started, before its own code.
void NTAPI OnThreadAttach(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH && g_threadStarted) SetEvent(g_threadStarted.Get());
}

__attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK threadAttachCallback = OnThreadAttach;

// The first trace on a thread makes the test framework start a watcher thread for it.
// Wine can crash the whole process when it ends while a thread is still starting, so the
// main thread's watcher is started here and waited for, not left to the last test.
void StartTraceWatcher() {
    g_threadStarted = rovezo::CreateAutoResetEvent();
    if (!g_threadStarted) return;
    { SCOPED_TRACE("start"); }
    WaitForSingleObject(g_threadStarted.Get(), 30000);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartTraceWatcher();
    int result = RUN_ALL_TESTS();
    theTestApp.DeleteRegistryKeys();
    return result;
}
