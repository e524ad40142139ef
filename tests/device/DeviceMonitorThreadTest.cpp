// The monitor thread: watching the key that another process writes, the singleton's
// first call, the stop, and the end of a process or of the library while it runs.
// Each test runs in a process of its own, so each makes the first DeviceMonitor() call.
#include <ROVezo/CurrentPhone.h>
#include <ROVezo/DeviceMonitor.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DeviceKey.h"
#include "DeviceWindow.h"
#include "MonitorAccess.h"
#include "core/Handle.h"
#include "support/ProcessThreads.h"
#include "support/TestApp.h"
#include "support/Wait.h"

namespace device_testing {
namespace {

using testing_support::RunProgram;
using testing_support::TestApp;
using testing_support::WaitUntil;

// Runs the writer process on this test's device key: "set <name> <data>" and "remove <name>".
void WriteFromAnotherProcess(const std::wstring& operations) {
    // The key path is quoted so that it stays one argument, while the operations follow unquoted
    // and split at their spaces. ASSERT_EQ leaves only this helper, so after a writer error the
    // calling test goes on to its next wait.
    ASSERT_EQ(RunProgram(L"device_key_writer.exe", L"\"" + DeviceKeyPath() + L"\" " + operations), 0)
        << "writer failed";
}

// Compares whole lists, order included, so callers give the devices in ascending port order. It
// waits because the monitor's own thread takes in a change some time after the writer has ended.
bool HasDevices(const std::vector<Device>& devices) {
    return WaitUntil([&] { return CurrentDevices() == devices; }, 10000);
}

TEST(DeviceMonitorThreadTest, AnotherProcessAddsChangesAndRemovesDevices) {
    // Makes the monitor while the key holds no devices, so that the devices written below are
    // changes and not part of the first reading, which sends no message.
    DeviceMonitor();
    DeviceWindow first, second;
    DeviceMonitor().RegisterCallbackWindow(first.Handle());
    DeviceMonitor().RegisterCallbackWindow(second.Handle());

    // The value's name is the port and its data is model and serial number: "set 1 A;1" becomes
    // {1, "A", "1"}.
    WriteFromAnotherProcess(L"set 1 A;1 set 2 B;2 set 3 C;3");
    ASSERT_TRUE(HasDevices({{1, L"A", L"1"}, {2, L"B", L"2"}, {3, L"C", L"3"}}));
    // Only the second window is waited for, yet both are compared at the end, so the test relies
    // on the first being served no later.
    ASSERT_TRUE(second.WaitForEvents(3));
    // C goes before D comes, whether one reading sees both or each its own.
    WriteFromAnotherProcess(L"remove 3 set 4 D;4");
    ASSERT_TRUE(HasDevices({{1, L"A", L"1"}, {2, L"B", L"2"}, {4, L"D", L"4"}}));
    // Three arrivals, then C gone and D arrived, make five.
    ASSERT_TRUE(second.WaitForEvents(5));
    // D moves to port 5: every reading in between holds D once, so it gets no message.
    WriteFromAnotherProcess(L"set 5 D;4 remove 4");
    // The list must show the new port although no event is expected: D is known by model and
    // serial number, not by port. Setting 5 before removing 4 is what keeps D present throughout.
    ASSERT_TRUE(HasDevices({{1, L"A", L"1"}, {2, L"B", L"2"}, {5, L"D", L"4"}}));
    WriteFromAnotherProcess(L"set 5 E;5");
    ASSERT_TRUE(HasDevices({{1, L"A", L"1"}, {2, L"B", L"2"}, {5, L"E", L"5"}}));
    // Replacing D by E on the same port gives one gone and one arrived, five plus two. The gone
    // event expected below names port 5, which shows that D's record followed the silent move.
    ASSERT_TRUE(second.WaitForEvents(7));

    const std::vector<DeviceEvent> expected{Arrived(1, L"A", L"1"), Arrived(2, L"B", L"2"), Arrived(3, L"C", L"3"),
                                            Gone(3, L"C", L"3"),    Arrived(4, L"D", L"4"), Gone(5, L"D", L"4"),
                                            Arrived(5, L"E", L"5")};
    EXPECT_EQ(first.Events(), expected);
    EXPECT_EQ(second.Events(), expected);
}

struct KeyDeletionCase {
    const char* what;
    const wchar_t* operation;
};

// After each deletion the values are written again, so a watch that stayed on the deleted key
// would miss the next round's arrivals and fail the wait.
TEST(DeviceMonitorThreadTest, ADeletedKeyReadsAsNoDevicesAndTheKeyCreatedAgainIsWatched) {
    const KeyDeletionCase cases[] = {
        {"the key with its values", L"delete tree"},
        {"the key alone, values and all", L"delete key"},
        {"the connection manager's whole key", L"delete parent"},
    };
    DeviceMonitor();
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    std::vector<DeviceEvent> expected;
    for (const KeyDeletionCase& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            // The round serves as serial number, so an event left over from the round before does
            // not compare equal to one of this round.
            const std::wstring sn = std::to_wstring(round);
            WriteFromAnotherProcess(L"set 1 A;" + sn + L" set 2 B;" + sn);
            // The devices must be seen before the deletion starts. If both fell between two
            // readings, the list would never change and the four events would not come.
            ASSERT_TRUE(HasDevices({{1, L"A", sn}, {2, L"B", sn}}));
            WriteFromAnotherProcess(c.operation);
            ASSERT_TRUE(HasDevices({}));
            // Each round adds four events to the same list, so the wait below asks for 4, 8, 12
            // and so on up to 36 after the ninth round.
            expected.insert(expected.end(), {Arrived(1, L"A", sn.c_str()), Arrived(2, L"B", sn.c_str()),
                                             Gone(1, L"A", sn.c_str()), Gone(2, L"B", sn.c_str())});
            ASSERT_TRUE(window.WaitForEvents(expected.size()));
            EXPECT_EQ(window.Events(), expected);
        }
    }
}

TEST(DeviceMonitorThreadTest, DevicesThatStayWhileAnotherMovesGetNoMessage) {
    DeviceMonitor();
    // Values that enumerate after the moving device's, so that deleting its old value
    // shifts every one of them.
    std::wstring staying;
    std::vector<Device> devices;
    // Twenty devices on ports 10 to 29, for example "set 10 S10;10", leave the ports below 10 to
    // the mover and 99 to the final marker.
    for (int port = 10; port < 30; ++port) {
        const std::wstring name = std::to_wstring(port);
        staying += L" set " + name + L" S" + name + L";" + name;
        devices.push_back({static_cast<unsigned int>(port), L"S" + name, name});
    }
    WriteFromAnotherProcess(staying);
    // The twenty must be in the list before the window is registered, since an arrival recorded
    // for one of their ports would fail the check at the end.
    ASSERT_TRUE(HasDevices(devices));
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    // F on port 99 is written last, so its arrival marks the end of the moves.
    WriteFromAnotherProcess(L"move 300 5 set 99 F;9");
    ASSERT_TRUE(window.WaitForEvents(2));
    ASSERT_TRUE(HasDevices([&] {
        // The mover ends on port 0 and F sits on 99, so in port order they enclose the twenty
        // unchanged devices.
        std::vector<Device> after{{0, L"Mover", L"1"}};
        after.insert(after.end(), devices.begin(), devices.end());
        after.push_back({99, L"F", L"9"});
        return after;
    }()));
    // A reading between two moves may see the mover at either place, which is a real
    // change; no staying device may ever be told gone or arrived.
    EXPECT_TRUE(
        WaitUntil([&] { return !window.Events().empty() && window.Events().back() == Arrived(99, L"F", L"9"); }, 5000));
    const std::vector<DeviceEvent> events = window.Events();
    // How many events the mover causes depends on when the readings fall, so the number is left
    // open and only the ports are checked: 10 to 29 must not occur.
    for (const DeviceEvent& e : events)
        EXPECT_TRUE(e.device.port < 10 || e.device.port >= 30) << ::testing::PrintToString(e);
}

TEST(DeviceMonitorThreadTest, TheFirstReadingSendsNoMessage) {
    {
        // Both values are written, and the key object is gone, before anything in this process has
        // called DeviceMonitor().
        DeviceKey key;
        key.Set(L"1", L"A;1");
        key.Set(L"2", L"B;2");
    }
    // This makes the first DeviceMonitor() call, and the list is compared without a wait: the
    // first reading must be complete when the call returns.
    ASSERT_EQ(CurrentDevices(), (std::vector<Device>{{1, L"A", L"1"}, {2, L"B", L"2"}}));
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    DeviceKey().Set(L"3", L"C;3");
    ASSERT_TRUE(window.WaitForEvents(1));
    ASSERT_TRUE(HasDevices({{1, L"A", L"1"}, {2, L"B", L"2"}, {3, L"C", L"3"}}));
    // The comparison is exact, so a late message for A or B would fail it as much as a missing one
    // for C.
    EXPECT_EQ(window.Events(), (std::vector<DeviceEvent>{Arrived(3, L"C", L"3")}));
}

TEST(DeviceMonitorThreadTest, ThreadsCallingFirstAtTheSameMomentGetOneMonitor) {
    const int threadsBefore = testing_support::ThreadsOfThisProcess();
    // A manual-reset event stays signalled, so one SetEvent releases all twelve threads. An
    // auto-reset event would let just one through and the joins would hang.
    rovezo::UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::vector<CDeviceMonitor*> got(12, nullptr);
    std::vector<std::thread> callers;
    for (size_t i = 0; i < got.size(); ++i)
        callers.emplace_back([&, i] {
            WaitForSingleObject(go.Get(), INFINITE);
            got[i] = &DeviceMonitor();
        });
    // Gives the threads time to reach their wait, so that their first calls really meet.
    Sleep(100);
    SetEvent(go.Get());
    for (std::thread& t : callers) t.join();
    // The callers have been joined, so their slots can be read without a lock. They have also left
    // the thread count, which should then be the earlier number plus the monitor's one thread.
    for (CDeviceMonitor* p : got) EXPECT_EQ(p, got[0]);
    // One construction started one monitor thread.
    EXPECT_TRUE(WaitUntil([&] { return testing_support::ThreadsOfThisProcess() == threadsBefore + 1; }, 5000));
}

TEST(DeviceMonitorThreadTest, CallersOnSeveralThreadsReadTheListWhileItChanges) {
    DeviceMonitor();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, seen{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            while (!stop) {
                // The array holds a reference on each record, which the loop below gives back with
                // one InternalRelease. A record removed from the list during the sleep must
                // therefore still be readable.
                CDeviceInfoArray records;
                DeviceMonitor().GetDeviceInfoArray(records);
                Sleep(2);  // hold the records across changes
                for (INT_PTR i = 0; i < records.GetSize(); ++i) {
                    const CDeviceInfo& info = *records[i];
                    // Model "M<k>" comes with serial number "S<k>" on port k.
                    const std::wstring k = std::to_wstring(info.GetPort());
                    // A count below 1 would mean a record already given up. The texts must match
                    // the record's own port, so port 7 with "M7" and "S8" counts as bad.
                    if (info.m_dwRef < 1 || info.GetModel() != (L"M" + k).c_str() || info.GetSN() != (L"S" + k).c_str())
                        ++bad;
                    ++seen;
                    records[i]->InternalRelease();
                }
            }
        });
    DeviceKey key;
    for (int i = 0; i < 300; ++i) {
        // 7 and 20 share no factor, so twenty steps reach every port from 0 to 19 once: 0, 7, 14,
        // 1 and so on. Every third step removes its port, the first being 14.
        const std::wstring k = std::to_wstring((i * 7) % 20);
        if (i % 3 == 2) key.Remove(k);
        else key.Set(k, L"M" + k + L";S" + k);
        if (i % 10 == 0) Sleep(1);
    }
    // Written last and sorted last, so once port 99 closes the list the monitor has caught up and
    // the readers may stop.
    key.Set(L"99", L"M99;S99");
    EXPECT_TRUE(WaitUntil([] { return !CurrentDevices().empty() && CurrentDevices().back().port == 99; }, 10000));
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad, 0);
    // Without this, readers that never got a record would pass the test.
    EXPECT_GT(seen, 0);
}

TEST(DeviceMonitorThreadTest, AKeyThatCannotBeOpenedShowsTheMessageBoxAndEndsTheThread) {
    // A key name longer than the registry allows cannot be created.
    TestApp().SetRegistryKey((std::wstring(L"ROVezoTests\\") + std::wstring(300, L'k')).c_str());
    DeviceMonitor();
    EXPECT_TRUE(CurrentDevices().empty());
    ASSERT_TRUE(WaitUntil([] { return !TestApp().MessageBoxes().empty(); }, 10000));
    const auto boxes = TestApp().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Error: Cannot open device information key.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
    // The thread has ended by itself, but no stop has run, so the member still holds a handle to
    // wait on.
    EXPECT_EQ(WaitForSingleObject(MonitorAccess::Thread(), 10000), WAIT_OBJECT_0);
}

// A copy of the monitor thread's handle, which the stop closes.
HANDLE MonitorThreadCopy() {
    // Stays null when the duplication fails, which the callers assert on. The caller owns the copy
    // and closes it through UniqueHandle.
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), MonitorAccess::Thread(), GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

TEST(DeviceMonitorThreadTest, AnIdleThreadEndsOnTheStop) {
    DeviceMonitor();
    rovezo::UniqueHandle thread(MonitorThreadCopy());
    ASSERT_TRUE(thread);
    MonitorAccess::Stop();
    EXPECT_EQ(MonitorAccess::Thread(), nullptr);
    // Neither 0 nor the code of a running thread, so the 0 below must come from the thread's own
    // end.
    DWORD code = 1234;
    EXPECT_TRUE(GetExitCodeThread(thread.Get(), &code));
    EXPECT_EQ(code, 0u);
}

TEST(DeviceMonitorThreadTest, AThreadStillBusyAfter3000MsIsTerminated) {
    DeviceMonitor();
    // The sending thread waits while the hook sleeps, so the monitor thread is held 900 ms per
    // message.
    DeviceWindow slow([](WPARAM, const CDeviceInfo&) { Sleep(900); });
    DeviceMonitor().RegisterCallbackWindow(slow.Handle());
    rovezo::UniqueHandle thread(MonitorThreadCopy());
    ASSERT_TRUE(thread);
    {
        DeviceKey key;
        for (int i = 0; i < 8; ++i) key.Set(std::to_wstring(i), L"M" + std::to_wstring(i) + L";S");
    }
    // Makes sure the stop finds the thread in the middle of its messages. The remaining 7 x 900 =
    // 6300 ms are well beyond the 3000 ms the stop waits.
    ASSERT_TRUE(slow.WaitForEvents(1));
    // Seven more messages of 900 ms each keep the thread from its wait for the stop.
    MonitorAccess::Stop();
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.Get(), &code));
    // The code a terminated thread gets here; one that ends by itself gives 0, as in the test
    // above.
    EXPECT_EQ(code, 0xFFFFFFFFu);
}

struct EndCase {
    const char* what;
    const wchar_t* program;
    // Appended directly after the quoted key, hence the space before "exit-first".
    const wchar_t* mode;
};

TEST(DeviceMonitorEndTest, TheProcessEndsAndTheLibraryUnloadsWhileTheThreadRuns) {
    const EndCase cases[] = {
        {"process exit with a hung window registered", L"device_exit_probe.exe", L""},
        {"unload of the library", L"device_unload_probe.exe", L""},
        {"unload after ExitROVezo, without the stop's wait", L"device_unload_probe.exe", L" exit-first"},
    };
    for (const EndCase& c : cases) {
        const std::wstring key = std::wstring(TestApp().RegistryKey()) + L"\\probe";
        // 0 means that every step of the probe succeeded; for the unload probe the other codes, 1
        // to 6, tell which one did not. EXPECT lets the remaining cases run after a failure.
        EXPECT_EQ(RunProgram(c.program, L"\"" + key + L"\"" + c.mode, 30000), 0) << c.what;
    }
}

// The current phone's monitor thread, named through a derived class.
struct PhoneAccess : CCurrentPhone {
    // The member pointer has the base class as its type, so it can be applied to the singleton,
    // which is no PhoneAccess.
    static HANDLE Thread() { return CurrentPhone().*&PhoneAccess::m_hThread; }
};

TEST(DeviceMonitorEndTest, ExitInstanceEndsBothMonitorThreads) {
    DeviceMonitor();
    rovezo::UniqueHandle device(MonitorThreadCopy());
    HANDLE phoneCopy = nullptr;
    // Both handles are copied before ExitInstance, because the stop closes the originals and the
    // exit codes are read afterwards.
    DuplicateHandle(GetCurrentProcess(), PhoneAccess::Thread(), GetCurrentProcess(), &phoneCopy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    rovezo::UniqueHandle phone(phoneCopy);
    ASSERT_TRUE(device);
    ASSERT_TRUE(phone);
    TestApp().ExitInstance();
    for (HANDLE thread : {device.Get(), phone.Get()}) {
        DWORD code = 1234;
        // A wait of 0 ms: the thread must already have ended when ExitInstance returns.
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 0u);  // ended by itself, not terminated
    }
    EXPECT_EQ(MonitorAccess::Thread(), nullptr);
    EXPECT_EQ(PhoneAccess::Thread(), nullptr);
}

}  // namespace
}  // namespace device_testing
