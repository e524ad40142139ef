// Devices that stay while another one moves: the connection manager's batch (the new
// value written, then the old one deleted) runs in another process while 1000 devices
// stay in the key. Counted in one run, for the library's monitor thread and for a bare
// thread that reads the key after each change and compares without the library's rule:
// - false messages: a staying device told gone (and then arrived again), or the moving
//   device told anything after its first arrival;
// - extra readings: readings the library made again because the key changed meanwhile.
//
//   device_batch_bench.exe [batches] [pause ms]   (default 200 batches, 100 ms apart)
#include <ROVezo/DeviceMonitor.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <thread>

#include "DeviceKey.h"
#include "DeviceWindow.h"
#include "MonitorAccess.h"
#include "support/TestApp.h"
#include "support/Wait.h"

testing_support::CTestApp theApp;

namespace {

using device_testing::DeviceEvent;
using device_testing::DeviceKey;
using device_testing::DeviceKeyPath;
using device_testing::DeviceWindow;
using device_testing::MonitorAccess;

constexpr int kStaying = 1000;

// The data of every value of the key.
std::multiset<std::wstring> ReadData(HKEY key) {
    std::multiset<std::wstring> data;
    wchar_t name[64];
    wchar_t text[512];
    for (DWORD i = 0;; ++i) {
        DWORD nameChars = 64, bytes = sizeof text - sizeof(wchar_t), type = 0;
        if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) !=
            ERROR_SUCCESS)
            break;
        text[bytes / sizeof(wchar_t)] = 0;
        data.insert(text);
    }
    return data;
}

// The baseline: notification asked before the reading, one reading, compared as it is.
// Counts the devices of a reading before that are missing from the next one.
void BareReader(HANDLE stop, std::atomic<unsigned long>& gone, std::atomic<unsigned long>& readings) {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, DeviceKeyPath().c_str(), 0, KEY_QUERY_VALUE | KEY_NOTIFY, &key);
    HANDLE changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const HANDLE waits[] = {changed, stop};
    std::multiset<std::wstring> before;
    for (;;) {
        RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE);
        std::multiset<std::wstring> now = ReadData(key);
        ++readings;
        if (readings > 1)
            for (const std::wstring& device : before)
                if (!now.count(device)) ++gone;
        before = std::move(now);
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) break;
    }
    CloseHandle(changed);
    RegCloseKey(key);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const unsigned long batches = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 200;
    const unsigned long pauseMs = argc > 2 ? std::wcstoul(argv[2], nullptr, 10) : 100;
    {
        // Named to enumerate after the moving device's values "0" and "1", so that
        // deleting its old value shifts every one of them.
        DeviceKey key;
        key.RemoveAll();
        for (int i = 0; i < kStaying; ++i)
            key.Set(L"5_" + std::to_wstring(i), L"Staying" + std::to_wstring(i) + L";SN");
    }
    DeviceMonitor();
    if (!testing_support::WaitUntil([] { return device_testing::CurrentDevices().size() == kStaying; }, 30000))
        return 1;
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<unsigned long> bareGone{0}, bareReadings{0};
    std::thread bare(BareReader, stop, std::ref(bareGone), std::ref(bareReadings));
    Sleep(200);
    const unsigned long overlappedBefore = MonitorAccess::OverlappedReadings();

    const std::wstring operations = L"\"" + DeviceKeyPath() + L"\" move " + std::to_wstring(batches) + L" " +
                                    std::to_wstring(pauseMs) + L" set 99 Fence;1";
    if (testing_support::RunProgram(L"device_key_writer.exe", operations, 3600000) != 0) return 2;
    // The fence arrives last: every reading before it has been told.
    testing_support::WaitUntil(
        [&] {
            for (const DeviceEvent& e : window.Events())
                if (e.device.model == L"Fence") return true;
            return false;
        },
        60000);
    SetEvent(stop);
    bare.join();
    CloseHandle(stop);

    unsigned long falseMessages = 0, moverArrivals = 0;
    for (const DeviceEvent& e : window.Events()) {
        if (e.device.model == L"Mover") {
            if (e.wParam != 0 || ++moverArrivals > 1) ++falseMessages;
        } else if (e.device.model != L"Fence") {
            ++falseMessages;
        }
    }
    const unsigned long overlapped = MonitorAccess::OverlappedReadings() - overlappedBefore;
    std::printf("%d staying devices, %lu batches %lu ms apart\n", kStaying, batches, pauseMs);
    std::printf("library: false messages %lu, extra readings %lu (%.2f per batch)\n", falseMessages, overlapped,
                static_cast<double>(overlapped) / static_cast<double>(batches));
    std::printf("bare:    staying devices missed %lu in %lu readings\n", bareGone.load(), bareReadings.load());
    theApp.DeleteRegistryKeys();
    return 0;
}
