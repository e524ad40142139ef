// The change monitor end to end: another process writes the "CurrentPhone" key and
// registered windows on threads of their own get the change message.
#include <ROVezo/CurrentPhone.h>
#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NoticeWindow.h"
#include "PhoneProbe.h"
#include "PhoneRegistry.h"
#include "support/TestApp.h"
#include "support/Wait.h"

namespace {

using namespace phone_test;

// The software key is quoted so that it stays one argument of the writer. The operations go
// through as they are, so one with a blank in it needs quotes of its own. The result is the
// writer's exit code, 0 when every operation succeeded.
int RunWriter(const std::wstring& operations) {
    return testing_support::RunProgram(L"phone_writer.exe",
                                       L"\"" + testing_support::TestApp().SoftwareKey() + L"\" " + operations);
}

// The record carries neither the MTP members nor more than the online flag.
Reading WithoutMtp(Reading r) {
    // These are the defaults that NoticeWindow::OnMessage leaves in a carried reading, so a full
    // reading passed through here can be compared with one by ==.
    r.mtpOnline = false;
    r.mtpModel.clear();
    return r;
}

// True when the window's last notice satisfies the condition within the time.
bool WaitForLastNotice(const NoticeWindow& window, const std::function<bool(const Notice&)>& condition,
                       DWORD timeoutMs = 20000) {
    // Polls, and looks at the newest notice alone: a match that another notice follows before the
    // next poll is missed. The condition should therefore describe a state that stays, such as the
    // last one a writer leaves.
    return testing_support::WaitUntil(
        [&] {
            // One copy serves both tests below, since the window's own thread may add a notice at
            // any moment.
            std::vector<Notice> notices = window.Notices();
            return !notices.empty() && condition(notices.back());
        },
        timeoutMs);
}

class ChangeMonitorTest : public ::testing::Test {
protected:
    // ConnectModel comes last because it waits: when it returns, the snapshot shows the serial
    // number it wrote after the other values. A test then starts from model X100, online, port 3.
    void SetUp() override {
        SetPhoneFunc({{L"SCHD", 1}});
        WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"SN", L"35-0");
        WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Port", 3);
        ASSERT_TRUE(ConnectModel(L"X100"));
    }
};

// The count in messages leaves out the one that the closing fence causes. The check gets the first
// notice of the case and stays empty where no message is expected.
struct WriterCase {
    const char* what;
    const wchar_t* operations;
    size_t messages;
    std::function<void(const Notice&)> check;
};

// The cases run in order on one key, and each starts from the state the one before left: "only MTP
// online" still expects model L638j and flag 1 from earlier cases. "DREXLIN N970" gives no message
// because it reads as N970, just as "Drexlin N970 " did. Port 300 is kept in one byte, so it
// arrives as 300 - 256 = 44.
TEST_F(ChangeMonitorTest, EachWrittenChangeGivesOneMessageWithTheNewState) {
    // clang-format off
    const WriterCase cases[] = {
        {"model with maker prefix", L"\"sz:Model=Drexlin N970 \"", 1,
         [](const Notice& n) {
             EXPECT_EQ(n.carried.model, L"N970");
             EXPECT_TRUE(n.velmor3GSeen);
         }},
        {"same model again", L"\"sz:Model=DREXLIN N970\"", 0, {}},
        {"letter case of the model", L"sz:Model=n970", 1,
         [](const Notice& n) {
             EXPECT_EQ(n.carried.model, L"n970");
             EXPECT_FALSE(n.velmor3GSeen);
         }},
        {"three e-mail fields", L"sz:Model=L638j", 1, [](const Notice& n) { EXPECT_EQ(n.emailCountSeen, 3); }},
        {"disconnected", L"dword:Online=0", 1,
         [](const Notice& n) {
             EXPECT_EQ(n.wParam, 0u);
             EXPECT_FALSE(n.seen.online);
         }},
        {"online 2 sends 1", L"dword:Online=2", 1, [](const Notice& n) { EXPECT_EQ(n.wParam, 1u); }},
        {"port", L"dword:Port=300", 1, [](const Notice& n) { EXPECT_EQ(n.carried.port, 44); }},
        {"only MTP online", L"dword:MTPOnline=1", 1,
         [](const Notice& n) {
             EXPECT_EQ(n.wParam, 1u);
             EXPECT_EQ(n.carried.model, L"L638j");
             EXPECT_TRUE(n.seen.mtpOnline);
         }},
        {"only MTP model", L"\"sz:MTPModel=drexlin W83\"", 1, [](const Notice& n) { EXPECT_EQ(n.seen.mtpModel, L"W83"); }},
        {"serial number removed", L"del:SN", 1, [](const Notice& n) { EXPECT_EQ(n.carried.sn, L""); }},
        {"unknown value", L"dword:Battery=80", 0, {}},
    };
    // clang-format on
    NoticeWindow window;
    // Lets everything written by SetUp be notified first, so that the count taken before the first
    // case does not grow by a late message.
    ASSERT_TRUE(Fence(window));
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = window.Notices().size();
        ASSERT_EQ(RunWriter(c.operations), 0);
        // Waited for first, so that the fence's change cannot join it in one reading.
        if (c.messages) {
            ASSERT_TRUE(window.WaitForNotices(before + c.messages));
        }
        // For a case that expects no message this is the proof: the fence's notice follows any the
        // operation could have caused, so the count below is final without a fixed delay.
        ASSERT_TRUE(Fence(window));
        const std::vector<Notice> notices = window.Notices();
        ASSERT_EQ(notices.size() - before, c.messages + 1);  // the fence's own message last
        // The fence's notice is included, as these two rules hold for any notice: the flag sent
        // equals the online state, and the snapshot inside the handler equals the record sent.
        for (size_t i = before; i < notices.size(); ++i) {
            EXPECT_EQ(notices[i].seen.online ? 1u : 0u, notices[i].wParam);
            EXPECT_EQ(WithoutMtp(notices[i].seen), notices[i].carried);
        }
        if (c.check && c.messages) c.check(notices[before]);
        // Here the MTP members are compared too, which the messages do not carry.
        EXPECT_EQ(Snapshot(), CollectNow());
    }
}

// How many messages a burst gives is not fixed, since one reading can take in several writes. The
// test therefore relies on the end state. Rounds count from 0, so the last is 299: odd, which
// selects "W83", and 299 - 256 = 43 for the port.
TEST_F(ChangeMonitorTest, QuickChangesEndWithTheRegistryStateAndRewritesSendNothing) {
    NoticeWindow window;
    ASSERT_EQ(RunWriter(L"burst:300"), 0);
    // The last round leaves "W83", port 43, "burst-299".
    ASSERT_TRUE(WaitForLastNotice(window, [](const Notice& n) { return n.carried.sn == L"burst-299"; }));
    const Reading registry = CollectNow();
    EXPECT_EQ(registry.model, L"W83");
    EXPECT_EQ(registry.port, 43);
    EXPECT_EQ(Snapshot(), registry);
    std::vector<Notice> notices = window.Notices();
    EXPECT_EQ(notices.back().carried, WithoutMtp(registry));
    // Inside every handler the snapshot was the one the message carried.
    for (const Notice& n : notices) EXPECT_EQ(WithoutMtp(n.seen), n.carried);

    // Writes the values the key already holds; Online is 1 since SetUp. The key is written to but
    // its reading stays equal, so the one notice more is the fence's.
    ASSERT_EQ(RunWriter(L"sz:Model=W83 dword:Port=43 sz:SN=burst-299 dword:Online=1"), 0);
    ASSERT_TRUE(Fence(window));
    EXPECT_EQ(window.Notices().size(), notices.size() + 1);
}

// Registers in the order twice, null, destroyed, after, twice. The list must end as twice, after,
// twice: null adds no entry, the destroyed window's entry is gone after the change, and a window
// registered two times keeps both places.
TEST_F(ChangeMonitorTest, RegisteredListDecidesWhoGetsTheMessage) {
    NoticeWindow twice(false), destroyed(false), after(false);
    CCurrentPhone& phone = CurrentPhone();
    phone.RegisterChangeNotify(twice.Handle());
    phone.RegisterChangeNotify(static_cast<CWnd*>(nullptr));
    phone.RegisterChangeNotify(destroyed.Handle());
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(after.Handle()));
    phone.RegisterChangeNotify(&wnd);
    // Detached before wnd goes out of scope, because the destructor of an attached CWnd would
    // destroy the window. The registration survives, as the list holds window handles.
    wnd.Detach();
    phone.RegisterChangeNotify(twice.Handle());
    destroyed.Window().Destroy();

    ASSERT_TRUE(ConnectModel(L"N970"));
    ASSERT_TRUE(after.WaitForNotices(1));
    // One change is sent once for each registration, so this window gets at least two messages.
    ASSERT_TRUE(twice.WaitForNotices(2));
    EXPECT_TRUE(destroyed.Notices().empty());
    const std::vector<HWND> expected = {twice.Handle(), after.Handle(), twice.Handle()};
    EXPECT_EQ(RegisteredWindows(), expected);
    // ConnectModel writes the model before its other values, so a reading made after any of its
    // writes has N970.
    for (const Notice& n : twice.Notices()) EXPECT_EQ(n.carried.model, L"N970");
}

TEST_F(ChangeMonitorTest, SettingsAndSubkeysWakeNothing) {
    NoticeWindow window;
    CCurrentPhone& phone = CurrentPhone();
    ASSERT_TRUE(phone.SetProfileInt(L"Backup", L"Count", 7));
    ASSERT_TRUE(phone.SetProfileString(L"Backup", L"Folder", L"C:\\x"));
    // "Online" here has the name of a value that counts in the key itself. If values of subkeys
    // were read or watched, this 0 would show as a disconnection.
    ASSERT_TRUE(WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey() + L"\\Other", L"Online", 0));
    ASSERT_TRUE(Fence(window));
    // The single notice is the fence's own.
    EXPECT_EQ(window.Notices().size(), 1u);
}

// The handler runs on the window's thread while the monitor waits in its send. If the object held
// its lock during the send, these calls would block, and the waits at the end would time out.
TEST_F(ChangeMonitorTest, HandlerThatCallsBackDoesNotDeadlock) {
    NoticeWindow late(false);
    std::atomic<int> calls{0};
    // The window is declared after the two objects its handler uses, so it is destroyed before
    // them.
    NoticeWindow window(true, [&] {
        CCurrentPhone& phone = CurrentPhone();
        bool online = false;
        CurrentPhoneInfo info;
        phone.GetPhoneInfo(online, &info);
        phone.SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr);
        phone.SupportMyFolder();
        phone.GetProfileIntW(L"Handler", L"Seen", 0);
        // Only the first call registers, otherwise each further message would add the window to
        // the list again.
        if (calls++ == 0) phone.RegisterChangeNotify(late.Handle());
    });
    ASSERT_TRUE(ConnectModel(L"W83"));
    ASSERT_TRUE(ConnectModel(L"N28"));
    // Registered inside the first handler: it gets the changes after that one.
    auto lastModel = [](const NoticeWindow& w, const wchar_t* model) {
        return WaitForLastNotice(
            w, [&](const Notice& n) { return n.carried.model == model && n.seen.model == model; }, 10000);
    };
    EXPECT_TRUE(lastModel(late, L"N28"));
    EXPECT_TRUE(lastModel(window, L"N28"));
}

// Four threads add 100 entries each while the burst keeps the monitor sending to the same list. An
// entry lost to a race would leave fewer than 400.
TEST_F(ChangeMonitorTest, RegistrationsFromManyThreadsDuringChangesAreAllKept) {
    NoticeWindow window(false);
    constexpr int kThreads = 4, kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) CurrentPhone().RegisterChangeNotify(window.Handle());
        });
    ASSERT_EQ(RunWriter(L"burst:50"), 0);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(RegisteredWindows(), std::vector<HWND>(kThreads * kEach, window.Handle()));
    // Written after the join, when the list is complete, so this change must reach all 400
    // entries. Messages from the burst carry another "Device" text and are not counted.
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Device", L"after");
    auto afterCount = [&] {
        size_t n = 0;
        for (const Notice& notice : window.Notices()) n += notice.carried.device == L"after";
        return n;
    };
    // Waits for at least 400, then requires exactly 400, so that an entry notified twice fails as
    // well.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return afterCount() >= kThreads * kEach; }, 20000));
    EXPECT_EQ(afterCount(), static_cast<size_t>(kThreads * kEach));
}

struct DeletionCase {
    const char* what;
    const wchar_t* operation;
};

// Each way of deletion runs three times in a row, because the monitor must find its way back to a
// new key after every loss, not just the first.
TEST_F(ChangeMonitorTest, ADeletedKeyReadsAsNoPhoneAndTheKeyCreatedAgainIsWatched) {
    // clang-format off
    const DeletionCase cases[] = {
        {"the key with its values", L"delete:tree"},
        {"the key alone, values and all", L"delete:key"},
        {"the application's whole key", L"delete:app"},
    };
    // clang-format on
    NoticeWindow window;
    CCurrentPhone& phone = CurrentPhone();
    for (const DeletionCase& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            const std::wstring model = L"N97" + std::to_wstring(round);
            ASSERT_EQ(RunWriter(L"sz:Model=" + model + L" dword:Online=1 dword:Port=4"), 0);
            ASSERT_TRUE(testing_support::WaitUntil([&] { return phone.GetModel() == model.c_str(); }, 10000));
            // The three values may arrive in one reading or in several, so the count is taken only
            // after a fence.
            ASSERT_TRUE(Fence(window));
            const size_t before = window.Notices().size();

            ASSERT_EQ(RunWriter(c.operation), 0);
            // The deletion must be notified before anything is written again. Otherwise one
            // reading could find the key already refilled, and the empty state would never be
            // sent.
            ASSERT_TRUE(window.WaitForNotices(before + 1));
            // The settings store and the restrictions make their own way to their keys.
            ASSERT_TRUE(phone.SetProfileInt(L"Round", L"N", round));
            EXPECT_EQ(phone.GetProfileIntW(L"Round", L"N", -1), round);
            ASSERT_TRUE(phone.SetProfileString(L"Round", nullptr, nullptr));
            CRestrictPhonebook stored;
            // The number differs in each round, so a value left from the round before cannot pass
            // for the one stored now.
            stored.m_nMaxItem = 300 + round;
            stored.Store(MOBILE_ME);
            CRestrictPhonebook loaded;
            EXPECT_TRUE(loaded.Load(MOBILE_ME));
            EXPECT_EQ(loaded.m_nMaxItem, 300 + round);
            // Only the next value written into the key made again wakes the monitor now.
            ASSERT_TRUE(Fence(window));
            const std::vector<Notice> notices = window.Notices();
            // One message for the deletion and one for the fence. Creating the key again without a
            // value in it sends none.
            ASSERT_EQ(notices.size(), before + 2);
            EXPECT_EQ(notices[before].wParam, 0u);
            EXPECT_EQ(notices[before].carried, Reading{});
            EXPECT_EQ(notices[before].seen, Reading{});
            EXPECT_EQ(Snapshot(), CollectNow());
        }
    }
}

TEST_F(ChangeMonitorTest, EveryMessageCarriesAStateTheKeyWasIn) {
    NoticeWindow window;
    // In each state the writer leaves, the port is the model's number or the one before.
    // "Model" is read first and "Port" last: a reading that overlapped a round of writes
    // could pair an older model with a newer port.
    ASSERT_EQ(RunWriter(L"pairs:400"), 0);
    ASSERT_TRUE(WaitForLastNotice(window, [](const Notice& n) { return n.carried.model == L"400"; }));
    for (const Notice& n : window.Notices()) {
        // Both sides are compared modulo 256, as the port is one byte: model 300 goes with port 44
        // or 43, model 256 with 0 or 255.
        const unsigned long model = std::wcstoul(n.carried.model.c_str(), nullptr, 10);
        const bool paired = n.carried.port == static_cast<int>(model & 0xFF) ||
                            n.carried.port == static_cast<int>((model - 1) & 0xFF);
        EXPECT_TRUE(paired) << "model " << model << ", port " << n.carried.port;
    }
}

}  // namespace
