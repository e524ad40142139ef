// Latency of a change written by another process until a registered window handles it:
// through the library's change message, through a bare thread that waits on the
// registry's change notification and sends one message to the same window, and through
// the same bare thread doing the least registry work the library's cycle needs.
//
//   phone_bench.exe [rounds]   (default 200 writes per side)
#include <ROVezo/CurrentPhone.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordingWindow.h"
#include "support/TestApp.h"
#include "support/Wait.h"

testing_support::CTestApp theApp;

namespace {

constexpr UINT kBareMessage = WM_APP + 1;
constexpr UINT kFloorMessage = WM_APP + 2;

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Microseconds(LONGLONG ticks) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1e6 * static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

// The writer's stamps arrive as text; the window takes the counter on arrival.
class Latencies {
public:
    void Add(const wchar_t* stamp) {
        const LONGLONG now = Now();
        std::lock_guard<std::mutex> hold(m_lock);
        m_ticks.push_back(now - _wcstoi64(stamp, nullptr, 10));
    }
    std::vector<LONGLONG> Take() {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::move(m_ticks);
    }
    size_t Count() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_ticks.size();
    }

private:
    std::mutex m_lock;
    std::vector<LONGLONG> m_ticks;
};

// The least registry work of the library's cycle besides the notification and "SN": the
// other six values of the key, then one look whether the key changed during the reading.
void ReadLikeTheLibrary(HKEY key, HANDLE changed, HANDLE moved) {
    for (const wchar_t* name : {L"Model", L"MTPModel", L"Device", L"Online", L"MTPOnline", L"Port"}) {
        BYTE data[256];
        DWORD size = sizeof data;
        RegQueryValueExW(key, name, nullptr, nullptr, data, &size);
    }
    const HANDLE looks[] = {changed, moved};
    WaitForMultipleObjects(2, looks, FALSE, 0);
}

// The baseline: notification asked before the read, the read of the one value, one send;
// with bFloor, the library's least registry work besides.
void BareMonitor(const std::wstring& path, bool bFloor, UINT message, HWND window, HANDLE stop) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_NOTIFY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    HANDLE changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE moved = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // never signalled
    const HANDLE waits[] = {changed, stop};
    for (;;) {
        RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE);
        wchar_t stamp[128] = L"";
        DWORD size = sizeof stamp - sizeof(wchar_t);
        const bool read = RegQueryValueExW(key, L"SN", nullptr, nullptr, reinterpret_cast<BYTE*>(stamp), &size) ==
                          ERROR_SUCCESS;
        if (bFloor) ReadLikeTheLibrary(key, changed, moved);
        if (read) SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(stamp));
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) break;
    }
    CloseHandle(moved);
    CloseHandle(changed);
    RegCloseKey(key);
}

bool RunWriter(const std::wstring& softwareKey, unsigned rounds) {
    return testing_support::RunProgram(L"phone_writer.exe",
                                       L"\"" + softwareKey + L"\" stamp:" + std::to_wstring(rounds), 600000) == 0;
}

struct Figures {
    double median, p90;
};

Figures Summarise(std::vector<LONGLONG> ticks) {
    std::sort(ticks.begin(), ticks.end());
    if (ticks.empty()) return {0, 0};
    return {Microseconds(ticks[ticks.size() / 2]), Microseconds(ticks[ticks.size() * 9 / 10])};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const unsigned rounds = argc > 1 ? static_cast<unsigned>(std::wcstoul(argv[1], nullptr, 10)) : 200;
    constexpr int kBlocks = 8;  // the sides take turns, so that drift hits them alike
    const unsigned perBlock = std::max(1u, rounds / kBlocks);
    const std::wstring software = theApp.SoftwareKey();

    Latencies library, bare, floor;
    testing_support::RecordingWindow window([&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message == OVWM_CURRENT_PHONE_CHANGED)
            library.Add(reinterpret_cast<const CurrentPhoneInfo*>(lParam)->strSN);
        else if (message == kBareMessage) bare.Add(reinterpret_cast<const wchar_t*>(lParam));
        else if (message == kFloorMessage) floor.Add(reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    });
    CurrentPhone().RegisterChangeNotify(window.Handle());

    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const std::wstring bareSoftware = software + L"\\Bare";
    const std::wstring floorSoftware = software + L"\\Floor";
    std::thread bareThread(BareMonitor, bareSoftware + L"\\CurrentPhone", false, kBareMessage, window.Handle(), stop);
    std::thread floorThread(BareMonitor, floorSoftware + L"\\CurrentPhone", true, kFloorMessage, window.Handle(), stop);

    std::vector<LONGLONG> libraryTicks, bareTicks, floorTicks;
    for (int block = 0; block < kBlocks; ++block) {
        for (auto [side, key, sink] :
             {std::make_tuple(&library, software, &libraryTicks), std::make_tuple(&bare, bareSoftware, &bareTicks),
              std::make_tuple(&floor, floorSoftware, &floorTicks)}) {
            side->Take();
            if (!RunWriter(key, perBlock)) return 1;
            testing_support::WaitUntil([&, side = side] { return side->Count() >= perBlock; }, 5000);
            std::vector<LONGLONG> got = side->Take();
            sink->insert(sink->end(), got.begin(), got.end());
        }
    }
    SetEvent(stop);
    bareThread.join();
    floorThread.join();
    CloseHandle(stop);

    const Figures lib = Summarise(libraryTicks), base = Summarise(bareTicks), least = Summarise(floorTicks);
    std::printf("writes per side: %u (received: library %zu, bare %zu, floor %zu)\n", perBlock * kBlocks,
                libraryTicks.size(), bareTicks.size(), floorTicks.size());
    std::printf("bare round trip:          median %8.1f us   p90 %8.1f us\n", base.median, base.p90);
    std::printf("floor (7 reads, 1 look):  median %8.1f us   p90 %8.1f us\n", least.median, least.p90);
    std::printf("library message:          median %8.1f us   p90 %8.1f us\n", lib.median, lib.p90);
    std::printf("library / floor:            %.2f (goal at most 1.05)\n",
                least.median > 0 ? lib.median / least.median : 0.0);
    std::printf("library / bare:             %.2f\n", base.median > 0 ? lib.median / base.median : 0.0);
    theApp.DeleteRegistryKeys();
    return 0;
}
