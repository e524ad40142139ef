// Comparing readings and telling windows: which messages, in which order, with which
// records. The monitor thread is stopped; each reading runs on the test's thread and
// sends to windows on threads of their own.
#include <ROVezo/DeviceMonitor.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "DeviceKey.h"
#include "DeviceWindow.h"
#include "MonitorAccess.h"
#include "support/RecordingWindow.h"
#include "support/Wait.h"

namespace device_testing {
namespace {

using Values = std::vector<std::pair<std::wstring, std::wstring>>;

class DeviceChangeTest : public testing::Test {
protected:
    void SetUp() override { MonitorAccess::Stop(); }
    // The values given are the key's whole content afterwards, not an addition to it. With the
    // monitor thread stopped, the key's empty moment between clearing and writing goes unread, and
    // the one reading at the end compares the new content with that of the previous Write.
    void Write(const Values& values) {
        key.RemoveAll();
        for (const auto& v : values) key.Set(v.first, v.second);
        MonitorAccess::Read();
    }
    DeviceKey key;
};

// One change of the key's content: what it held, what it holds next, the messages this must cause
// in their order, and the list that must remain. An empty events list asserts that no message is
// sent.
struct ChangeCase {
    const char* what;
    Values before;
    Values after;
    std::vector<DeviceEvent> events;
    std::vector<Device> devices;  // afterwards
};

// GoogleTest finds this by its name and prints the short text for a failing case instead of the
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class DeviceChangeCaseTest : public DeviceChangeTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(DeviceChangeCaseTest, EveryWindowGetsTheRemovalsThenTheArrivals) {
    const ChangeCase& c = GetParam();
    // Read before any window is registered, so the arrivals of the starting devices are told to
    // nobody and the windows record the change alone.
    Write(c.before);
    DeviceWindow first, second;
    DeviceMonitor().RegisterCallbackWindow(first.Handle());
    DeviceMonitor().RegisterCallbackWindow(second.Handle());
    Write(c.after);
    // The sends are over when the reading returns.
    EXPECT_EQ(first.Events(), c.events);
    EXPECT_EQ(second.Events(), c.events);
    // The list is checked as well as the messages, since a device that only changes its port sends
    // none and shows the new port here alone.
    EXPECT_EQ(CurrentDevices(), c.devices);
}

// A device is known by its model and serial number, compared by case, and not by its port. Moving
// "A;1" from port 1 to port 2 is therefore silent, while "ABC" becoming "abc" is one removal and
// one arrival. When "A;1" stands under both 1 and 2, the value read first gives the port, so A
// passes from port 2 to port 1 without a message, and B is the only arrival.
INSTANTIATE_TEST_SUITE_P(
    Changes, DeviceChangeCaseTest,
    testing::Values(
        ChangeCase{"A B C become A D",
                   {{L"1", L"A;1"}, {L"2", L"B;2"}, {L"3", L"C;3"}},
                   {{L"1", L"A;1"}, {L"4", L"D;4"}},
                   {Gone(2, L"B", L"2"), Gone(3, L"C", L"3"), Arrived(4, L"D", L"4")},
                   {{1, L"A", L"1"}, {4, L"D", L"4"}}},
        ChangeCase{"a device moves from port 1 to port 2", {{L"1", L"A;1"}}, {{L"2", L"A;1"}}, {}, {{2, L"A", L"1"}}},
        ChangeCase{"two devices swap ports",
                   {{L"1", L"A;1"}, {L"2", L"B;2"}},
                   {{L"1", L"B;2"}, {L"2", L"A;1"}},
                   {},
                   {{1, L"B", L"2"}, {2, L"A", L"1"}}},
        ChangeCase{"a model changes its case",
                   {{L"1", L"ABC;1"}},
                   {{L"1", L"abc;1"}},
                   {Gone(1, L"ABC", L"1"), Arrived(1, L"abc", L"1")},
                   {{1, L"abc", L"1"}}},
        ChangeCase{"a second value for a known device",
                   {{L"2", L"A;1"}},
                   {{L"1", L"A;1"}, {L"2", L"A;1"}, {L"3", L"B;2"}},
                   {Arrived(3, L"B", L"2")},
                   {{1, L"A", L"1"}, {3, L"B", L"2"}}},
        ChangeCase{"all go away", {{L"1", L"A;1"}, {L"2", L"B;2"}}, {}, {Gone(1, L"A", L"1"), Gone(2, L"B", L"2")}, {}},
        ChangeCase{"nothing changes", {{L"1", L"A;1"}}, {{L"1", L"A;1"}}, {}, {{1, L"A", L"1"}}}));

TEST_F(DeviceChangeTest, AWindowRegisteredTwiceGetsEveryMessageTwice) {
    Write({{L"1", L"A;1"}, {L"2", L"B;2"}, {L"3", L"C;3"}});
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    Write({{L"1", L"A;1"}, {L"4", L"D;4"}});
    // Removals go to every registration before any arrival does, and each registration gets its
    // whole set in turn. The window therefore sees 2, 3, 2, 3 and then 4, 4; telling both
    // registrations of one device before the next would give 2, 2, 3, 3.
    EXPECT_EQ(window.Events(),
              (std::vector<DeviceEvent>{Gone(2, L"B", L"2"), Gone(3, L"C", L"3"), Gone(2, L"B", L"2"),
                                        Gone(3, L"C", L"3"), Arrived(4, L"D", L"4"), Arrived(4, L"D", L"4")}));
}

TEST_F(DeviceChangeTest, OnlyExistingWindowsAreRegisteredAndDestroyedOnesAreDropped) {
    DeviceWindow kept, destroyed;
    DeviceMonitor().RegisterCallbackWindow(static_cast<HWND>(nullptr));
    DeviceMonitor().RegisterCallbackWindow(static_cast<CWnd*>(nullptr));
    DeviceMonitor().RegisterCallbackWindow(reinterpret_cast<HWND>(0x7FF0));
    DeviceMonitor().RegisterCallbackWindow(destroyed.Handle());
    DeviceMonitor().RegisterCallbackWindow(kept.Handle());
    CWnd wrapper;
    ASSERT_TRUE(wrapper.CreateMessageOnly());
    DeviceMonitor().RegisterCallbackWindow(&wrapper);
    // Six registrations were tried; the two null ones and the made-up handle add nothing, which
    // leaves destroyed, kept and wrapper.
    EXPECT_EQ(MonitorAccess::WindowCount(), 3);
    destroyed.Destroy();
    wrapper.DestroyWindow();
    Write({{L"1", L"A;1"}});
    // The two windows destroyed since are gone from the list after a reading that had an arrival
    // to tell.
    EXPECT_EQ(MonitorAccess::WindowCount(), 1);
    EXPECT_TRUE(destroyed.Events().empty());
    EXPECT_EQ(kept.Events(), (std::vector<DeviceEvent>{Arrived(1, L"A", L"1")}));
}

// Names such as "7_300" all give port 7, so a reading may list more devices than ports.
Values ManyDevices(int n) {
    // The part after the underscore keeps the value names unique, and the part before it gives the
    // port: i = 263 becomes "7_263" with model "M263" on port 7, the same port as "7_7". The
    // models differ, so no two devices are equal.
    Values values;
    for (int i = 0; i < n; ++i)
        values.push_back({std::to_wstring(i % 256) + L"_" + std::to_wstring(i), L"M" + std::to_wstring(i) + L";S"});
    return values;
}

TEST_F(DeviceChangeTest, MoreThan256DevicesAreEachComparedAndTold) {
    DeviceWindow window;
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    Values values = ManyDevices(300);
    Write(values);
    ASSERT_EQ(window.Events().size(), 300u);
    ASSERT_EQ(CurrentDevices().size(), 300u);
    // The last device read stays known; one more arrives and one goes away.
    values.erase(values.begin() + 150);
    // One removal and one arrival leave the total at 300 and add two messages to the 300 already
    // recorded.
    values.push_back({L"9_x", L"New;S"});
    Write(values);
    std::vector<DeviceEvent> events = window.Events();
    ASSERT_EQ(events.size(), 302u);
    // The removal comes first although the new device belongs to the same reading; a wParam of -1
    // marks it.
    EXPECT_EQ(events[300].wParam, static_cast<WPARAM>(-1));
    EXPECT_EQ(events[300].device.model, L"M150");
    EXPECT_EQ(events[301], Arrived(9, L"New", L"S"));
    EXPECT_EQ(CurrentDevices().size(), 300u);
}

TEST_F(DeviceChangeTest, RecordsHandedOutStayValidUntilTheCallerReleasesThem) {
    Write({{L"1", L"A;1"}, {L"2", L"B;2"}});
    CDeviceInfoArray held;
    held.Add(nullptr);  // overwritten, as the caller's earlier content is
    DeviceMonitor().GetDeviceInfoArray(held);
    // The null added above is not counted: the call replaces the array's content and does not
    // append to it.
    ASSERT_EQ(held.GetSize(), 2);
    // The monitor's reference and the caller's.
    for (INT_PTR i = 0; i < held.GetSize(); ++i) EXPECT_EQ(held[i]->m_dwRef, 2) << i;
    // A device kept across readings gets the fresh record; a removed one is gone.
    Write({{L"3", L"A;1"}});
    Write({});
    // The monitor has dropped its own reference to both records by now, so the caller's is the
    // last one.
    for (INT_PTR i = 0; i < held.GetSize(); ++i) EXPECT_EQ(held[i]->m_dwRef, 1) << i;
    EXPECT_EQ(held[0]->GetModel(), L"A");
    // The device moved to port 3 in between, but this record still says 1: a reading makes a new
    // record and leaves the ones handed out as they were.
    EXPECT_EQ(held[0]->GetPort(), 1u);
    EXPECT_EQ(held[1]->GetSN(), L"2");
    // A result of 0 means the last reference is gone, so the records must not be touched after
    // this loop.
    for (INT_PTR i = 0; i < held.GetSize(); ++i) EXPECT_EQ(held[i]->InternalRelease(), 0u);
}

TEST_F(DeviceChangeTest, AHandlerMayQueryTheMonitorWhileItHandlesAMessage) {
    Write({{L"1", L"A;1"}, {L"2", L"B;2"}});
    std::vector<std::vector<Device>> seen;
    std::atomic<int> locksHeld{0};
    DeviceWindow window([&](WPARAM, const CDeviceInfo&) {
        // No lock of the monitor is held across the send.
        for (CRITICAL_SECTION* cs : {MonitorAccess::DeviceLock(), MonitorAccess::WindowLock()}) {
            // A critical section lets its owning thread enter again, so this test means something
            // only because the handler runs on the window's thread while the reading runs on the
            // test's. If the reading held the lock, the attempt would fail here and be counted,
            // where a plain enter would block the handler.
            if (TryEnterCriticalSection(cs)) LeaveCriticalSection(cs);
            else ++locksHeld;
        }
        seen.push_back(CurrentDevices());
        // Calls into registration from within a handler; the null handle keeps the window list as
        // it is.
        DeviceMonitor().RegisterCallbackWindow(static_cast<HWND>(nullptr));
    });
    DeviceMonitor().RegisterCallbackWindow(window.Handle());
    Write({{L"1", L"A;1"}, {L"3", L"C;3"}});
    EXPECT_EQ(locksHeld, 0);
    const std::vector<Device> after{{1, L"A", L"1"}, {3, L"C", L"3"}};
    // Both messages, the removal included, already find the new list: it is replaced before the
    // first send.
    EXPECT_EQ(seen, (std::vector<std::vector<Device>>{after, after}));
    EXPECT_EQ(window.Events(), (std::vector<DeviceEvent>{Gone(2, L"B", L"2"), Arrived(3, L"C", L"3")}));
}

// The hung window is registered between two live ones, so the test shows that the window after it
// is still reached.
TEST_F(DeviceChangeTest, LiveWindowsGetEveryMessageAndEachSendToAHungWindowEndsAfterItsLimit) {
    DeviceWindow before, after;
    testing_support::HungWindow hung;
    DeviceMonitor().RegisterCallbackWindow(before.Handle());
    DeviceMonitor().RegisterCallbackWindow(hung.Handle());
    DeviceMonitor().RegisterCallbackWindow(after.Handle());
    struct Step {
        Values values;
        DWORD messages;
    };
    // The second number is the count of messages each window is due: three arrivals, then three
    // removals and one arrival. It gives time limits of 3 * 1000 + 1500 = 4500 ms and 5500 ms.
    const Step steps[] = {{{{L"1", L"A;1"}, {L"2", L"B;2"}, {L"3", L"C;3"}}, 3}, {{{L"4", L"D;4"}}, 4}};
    for (const Step& step : steps) {
        DWORD start = GetTickCount();
        Write(step.values);
        // Each send to the hung window ends within its 1000 ms (or at once, once it counts as hung).
        EXPECT_LE(GetTickCount() - start, step.messages * 1000u + 1500u);
    }
    const std::vector<DeviceEvent> expected{Arrived(1, L"A", L"1"), Arrived(2, L"B", L"2"), Arrived(3, L"C", L"3"),
                                            Gone(1, L"A", L"1"),    Gone(2, L"B", L"2"),    Gone(3, L"C", L"3"),
                                            Arrived(4, L"D", L"4")};
    EXPECT_EQ(before.Events(), expected);
    EXPECT_EQ(after.Events(), expected);
    // Failing to answer does not unregister a window; the hung one is still counted.
    EXPECT_EQ(MonitorAccess::WindowCount(), 3);
}

// A send that times out does not take its message back, so the window may read the record long
// after the sender moved on. The monitor has to keep such records alive until it can tell that the
// window is past them.
TEST_F(DeviceChangeTest, AMessageHandledAfterItsSendTimedOutFindsItsRecordUntilALaterSendSucceeds) {
    Write({{L"1", L"A;1"}, {L"2", L"B;2"}});
    std::atomic<int> validRefs{0}, handled{0};
    DeviceWindow late([&](WPARAM, const CDeviceInfo& info) {
        // The first four messages are the two removals, the arrival of C and its removal; the
        // fifth is handled at once, so that its send can succeed.
        if (handled++ < 4) Sleep(1300);  // longer than the send waits
        // Looked at after the sleep, when the send has already given up, so a sensible count shows
        // that the record outlived its send.
        if (info.m_dwRef >= 1 && info.m_dwRef < 16) ++validRefs;
    });
    DeviceMonitor().RegisterCallbackWindow(late.Handle());
    Write({});
    Write({{L"3", L"C;3"}});
    Write({});
    EXPECT_GT(MonitorAccess::UnansweredRecords(), 0u);
    // Four sleeps of 1300 ms take 5.2 s, which the limit of 15 s leaves ample room for.
    ASSERT_TRUE(late.WaitForEvents(4, 15000));
    EXPECT_EQ(validRefs, 4);
    EXPECT_EQ(late.Events(), (std::vector<DeviceEvent>{Gone(1, L"A", L"1"), Gone(2, L"B", L"2"), Arrived(3, L"C", L"3"),
                                                       Gone(3, L"C", L"3")}));
    // Handled in order: the send that succeeds now comes after every earlier one.
    Write({{L"4", L"D;4"}});
    EXPECT_EQ(late.Events().size(), 5u);
    EXPECT_EQ(MonitorAccess::UnansweredRecords(), 0u);
}

TEST_F(DeviceChangeTest, AWindowHungForGoodHoldsFewRecordsHoweverManyRoundsRun) {
    testing_support::HungWindow hung;
    DeviceWindow live;
    DeviceMonitor().RegisterCallbackWindow(hung.Handle());
    DeviceMonitor().RegisterCallbackWindow(live.Handle());
    const Values devices = ManyDevices(300);
    std::vector<size_t> kept;
    for (int round = 0; round < 10; ++round) {
        Write(devices);
        Write({});
        kept.push_back(MonitorAccess::UnansweredRecords());
    }
    // Each of the ten rounds brings 300 arrivals and 300 removals, and the live window misses none
    // of them.
    EXPECT_EQ(live.Events().size(), 10u * 600u);
    // Only the sends made before the window counted as hung may still be handled.
    EXPECT_GT(kept.front(), 0u);
    EXPECT_LE(kept.front(), 10u);
    // Later rounds add nothing to what the first one left, so the number of records kept does not
    // grow with the number of messages.
    EXPECT_EQ(kept.back(), kept.front());
    // A window that is gone will handle nothing.
    hung.Release();
    hung.Destroy();
    // The kept records are let go in the course of a reading, so one more is run before they are
    // counted.
    Write(devices);
    EXPECT_EQ(MonitorAccess::UnansweredRecords(), 0u);
}

}  // namespace
}  // namespace device_testing
