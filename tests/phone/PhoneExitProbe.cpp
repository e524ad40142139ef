// A program that uses the current phone and then ends, for the tests of a prompt exit.
//
//   phone_exit_probe.exe idle   constructs the object and returns from main
//   phone_exit_probe.exe hung   ends while the monitor thread is held in a send to a
//                               window that never handles messages
#include <ROVezo/CurrentPhone.h>

#include <cwchar>

#include "support/RawRegistry.h"
#include "support/RecordingWindow.h"
#include "support/TestApp.h"
#include "support/Wait.h"

testing_support::CTestApp theApp;

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 1;
    CCurrentPhone& phone = CurrentPhone();
    int result = 0;
    if (std::wcscmp(argv[1], L"hung") == 0) {
        // Left to the end of the process on purpose: its thread never pumps.
        auto* window = new testing_support::HungWindow;
        phone.RegisterChangeNotify(window->Handle());
        const std::wstring path = theApp.SoftwareKey() + L"\\CurrentPhone";
        if (!raw_registry::KeyExists(HKEY_CURRENT_USER, path) ||
            !raw_registry::WriteText(HKEY_CURRENT_USER, path, L"Model", L"N970"))
            return 1;
        // The snapshot is replaced just before the send that never returns.
        if (!testing_support::WaitUntil([&] { return phone.GetModel() == L"N970"; }, 10000)) result = 1;
    } else if (std::wcscmp(argv[1], L"idle") != 0) {
        result = 1;
    }
    theApp.DeleteRegistryKeys();
    return result;
}
