// The demo's window as a person uses it, driven from this process on the run's X
// display: the phone's panel, the device list and the tables follow the scenario and the
// connection manager, the buttons run the agents the phone supports and are refused
// while one runs, and bad input shows the file and the reason in the status line.
#include "ControlIds.h"
#include "RemoteWindow.h"
#include "ScreenPicture.h"
#include "support/CapturedRun.h"
#include "support/SuiteFixture.h"
#include "support/TestApp.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <psapi.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using demo_testing::RemoteWindow;
using demo_testing::TextRows;

constexpr DWORD kStepMs = 30000;
constexpr const wchar_t* kTitle = L"ROVezo Demo";

const int kCommandButtons[] = {demo::kIdLoadPhonebook, demo::kIdLoadOrganiser, demo::kIdLoadSms, demo::kIdSendSms,
                               demo::kIdLoadProfiles};

int TableId(int nView) { return demo::kIdFirstTable + nView; }
constexpr int kPhonebook = 0, kOrganiser = 2, kSms = 3, kProfiles = 4;

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Each text in a line after the line of the one before it.
void ExpectInOrder(const std::vector<std::wstring>& lines, const std::vector<std::wstring>& texts) {
    size_t at = 0;
    for (const std::wstring& text : texts) {
        while (at < lines.size() && !Contains(lines[at], text)) ++at;
        ASSERT_LT(at, lines.size()) << "no line with \"" << Narrow(text) << "\" in its place";
        ++at;
    }
}

// The full path of a DLL the process has loaded, in lower case; empty when it has none so named.
std::wstring LoadedModule(HANDLE hProcess, const wchar_t* pszName) {
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!EnumProcessModules(hProcess, modules, sizeof modules, &bytes)) return L"";
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameExW(hProcess, modules[i], path, MAX_PATH);
        std::wstring lower = path;
        for (wchar_t& ch : lower) ch = towlower(ch);
        if (lower.size() > wcslen(pszName) &&
            lower.compare(lower.size() - wcslen(pszName), std::wstring::npos, pszName) == 0)
            return lower;
    }
    return L"";
}

// The visible controls of the window whose rectangle in the picture holds a single
// colour, as "1014 (msctls_statusbar32) "; an empty value of the phone's panel draws
// nothing and is left out.
std::string UndrawnControls(const demo_testing::ScreenPicture& picture, HWND hWnd) {
    std::string undrawn;
    for (HWND child = GetWindow(hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const bool emptyValue = id >= demo::kIdModel && id <= demo::kIdSupports && GetWindowTextLengthW(child) == 0;
        RECT r;
        GetWindowRect(child, &r);
        if (!IsWindowVisible(child) || emptyValue || picture.Colours(r, 2) >= 2) continue;
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        undrawn += std::to_string(id) + " (" + Narrow(cls) + ") ";
    }
    return undrawn;
}

// The demo in its window on the test's registry key and suite folder, until it is closed.
class DemoWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_demo) m_demo->Wait(0);
        testing_support::TestApp().DeleteRegistryKeys();
    }

    // Starts the demo on a scenario file of the suite folder and finds its window.
    void StartDemo(const std::string& scenario) {
        const std::wstring file = m_suite.Common() + L"\\scenario.txt";
        ASSERT_TRUE(suite_testing::WriteFileBytes(file, scenario));
        const std::wstring path = testing_support::TestFolder() + L"\\Demo.exe";
        m_demo = std::make_unique<suite_testing::RunningProgram>(
            path, L"\"" + path + L"\" \"/KEY:" + std::wstring(testing_support::TestApp().RegistryKey()) +
                      L"\" /WINDOW \"/SCENARIO:" + file + L"\"");
        ASSERT_TRUE(m_demo->Started());
        m_process.Reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE,
                        m_demo->Id()));
        ASSERT_TRUE(m_process);
        m_window = std::make_unique<RemoteWindow>(m_process.Get(), m_demo->Id());
        ASSERT_TRUE(m_window->Find(kTitle, kStepMs)) << "no window; the demo printed:\n" << Finish();
    }

    // Waits until the status line holds the text; tells what it held instead.
    void ExpectStatus(const std::wstring& part) {
        std::wstring status;
        EXPECT_TRUE(testing_support::WaitUntil(
            [&] {
                status = m_window->StatusText(demo::kIdStatus);
                return Contains(status, part);
            },
            kStepMs))
            << "status line \"" << Narrow(status) << "\" lacks \"" << Narrow(part) << "\"";
    }

    bool WaitFor(const std::function<bool()>& condition) { return testing_support::WaitUntil(condition, kStepMs); }

    // Closes the window as its user does and gives what the demo printed.
    std::string Finish() {
        if (m_window && m_window->Handle()) PostMessageW(m_window->Handle(), WM_CLOSE, 0, 0);
        m_nExitCode = m_demo->Wait(kStepMs);
        return m_demo->Output();
    }

    suite_testing::SuiteFolder m_suite;
    std::unique_ptr<suite_testing::RunningProgram> m_demo;
    rovezo::UniqueHandle m_process;
    std::unique_ptr<RemoteWindow> m_window;
    int m_nExitCode = -1;
};

TEST_F(DemoWindowTest, FollowsThePhoneTheDevicesAndTheUsersCommands) {
    m_suite.CopyPhone(L"n970.phone");
    StartDemo(
        "attach port=3 model=N970 sn=356938035643809\n"
        "wait 300\n"
        "connect model=\"DREXLIN N970\" sn=356938035643809 port=3 device=\"USB modem\" phone=n970.phone "
        "func=SCHD,TODO,MEMO,SETTING\n"
        "wait 300\n");
    RemoteWindow& w = *m_window;
    // The controls come from the common controls of version 6, which the manifest asks for.
    const std::wstring controls = LoadedModule(m_process.Get(), L"comctl32.dll");
    EXPECT_TRUE(Contains(controls, L"common-controls") && Contains(controls, L"_6.")) << Narrow(controls);

    ExpectStatus(L"is over");
    EXPECT_EQ(w.Text(demo::kIdModel), L"N970");
    EXPECT_EQ(w.Text(demo::kIdSerialNumber), L"356938035643809");
    EXPECT_EQ(w.Text(demo::kIdDevice), L"USB modem");
    EXPECT_EQ(w.Text(demo::kIdPort), L"3");
    EXPECT_EQ(w.Text(demo::kIdFamily), L"Velmor 3G");
    EXPECT_TRUE(Contains(w.Text(demo::kIdSupports), L"organiser: schedule, to-do, memo"))
        << Narrow(w.Text(demo::kIdSupports));
    EXPECT_EQ(w.ListRows(demo::kIdDevices, 3), (TextRows{{L"3", L"N970", L"356938035643809"}}));

    // The new phone's data was loaded and is shown as the databases hold it.
    EXPECT_EQ(w.ListRows(TableId(kPhonebook), 5),
              (TextRows{{L"ME 1", L"Anna Berg", L"+49 30 1234567", L"anna@example.org", L"Family"},
                        {L"ME 2", L"Jonas Keller", L"+49 40 7654321", L"jonas.keller@example.com", L"Work"},
                        {L"SM 1", L"Mailbox", L"+49 171 3300", L"", L""}}));
    EXPECT_EQ(w.ListCount(TableId(kOrganiser)), 4);
    EXPECT_EQ(w.ProgressEnd(demo::kIdProgress), 4);
    EXPECT_EQ(w.ProgressPosition(demo::kIdProgress), 4);
    std::vector<std::wstring> log;
    for (const auto& row : w.ListRows(demo::kIdMessageLog, 1)) log.push_back(row[0]);
    ExpectInOrder(log, {L"OVWM_PHONE_DEVICE_CHANGED: wParam=0 (arrived), port 3",
                        L"OVWM_CURRENT_PHONE_CHANGED: wParam=1 (online)", L"OVWM_AGENT_PROGRESS: 4 of 4 records"});
    for (int id : kCommandButtons) EXPECT_TRUE(w.Enabled(id)) << id;
    // The keyboard reaches the buttons in their row's order.
    EXPECT_EQ(GetNextDlgTabItem(w.Handle(), w.Control(demo::kIdLoadPhonebook), FALSE),
              w.Control(demo::kIdLoadOrganiser));

    // A second command while an agent runs is refused, not queued.
    w.Click(demo::kIdLoadSms);
    w.Click(demo::kIdLoadPhonebook);
    const std::wstring refused = w.StatusText(demo::kIdStatus);  // the click was handled when Click returned
    EXPECT_TRUE(Contains(refused, L"load phonebook refused: load SMS is still running")) << Narrow(refused);
    ExpectStatus(L"load SMS: done");
    EXPECT_EQ(w.ListRows(TableId(kSms), 3),
              (TextRows{{L"ME 1", L"inbox", L"+49 30 1234567"}, {L"SM 1", L"sent", L"+49 40 7654321"}}));

    // The keyboard: Alt+R presses Load p&rofiles.
    PostMessageW(w.Handle(), WM_SYSCHAR, L'r', 1 << 29);
    ExpectStatus(L"load profiles: done");
    EXPECT_EQ(w.ListRows(TableId(kProfiles), 2), (TextRows{{L"1", L"Normal"}, {L"2", L"Meeting"}}));

    // Devices come and go, the phone goes offline: the buttons follow.
    ASSERT_EQ(suite_testing::RunConMgr(L"attach port=5 model=W83 sn=351234567890123").exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return w.ListCount(demo::kIdDevices) == 2; }));
    ASSERT_EQ(suite_testing::RunConMgr(L"detach port=3").exitCode, 0);
    EXPECT_TRUE(WaitFor([&] {
        return w.ListRows(demo::kIdDevices, 3) == TextRows{{L"5", L"W83", L"351234567890123"}};
    }));
    ASSERT_EQ(suite_testing::RunConMgr(L"disconnect").exitCode, 0);
    auto noneEnabled = [&] {
        for (int id : kCommandButtons)
            if (w.Enabled(id)) return false;
        return true;
    };
    EXPECT_TRUE(WaitFor([&] { return w.Text(demo::kIdModel) == L"(no phone connected)" && noneEnabled(); }));

    // A phone without the settings function: no profiles to load.
    m_suite.CopyPhone(L"w83.phone");
    ASSERT_EQ(suite_testing::RunConMgr(L"connect model=W83 sn=351234567890123 port=5 \"phone=" + m_suite.Common() +
                                       L"\\w83.phone\" func=SCHD")
                  .exitCode,
              0);
    EXPECT_TRUE(WaitFor([&] { return w.Text(demo::kIdModel) == L"W83" && w.Enabled(demo::kIdLoadPhonebook); }));
    EXPECT_FALSE(w.Enabled(demo::kIdLoadProfiles));
    ExpectStatus(L"load organiser: done");
    EXPECT_TRUE(WaitFor([&] { return w.ListCount(TableId(kPhonebook)) == 4; }));

    // The final state on the screen: a picture that is not blank, with something drawn in
    // every control. The display gets what the window drew a moment later, so the
    // picture is taken again until it shows that or the time is up.
    w.Raise();
    RECT frame;
    GetWindowRect(w.Handle(), &frame);
    std::unique_ptr<demo_testing::ScreenPicture> picture;
    std::string undrawn;
    WaitFor([&] {
        picture = std::make_unique<demo_testing::ScreenPicture>(frame);
        undrawn = UndrawnControls(*picture, w.Handle());
        return !picture->Empty() && undrawn.empty();
    });
    const std::wstring file = testing_support::TestFolder() + L"\\demo-window-test.bmp";
    ASSERT_TRUE(picture->Save(file));
    EXPECT_GT(picture->Colours(frame), 8u) << "blank picture " << Narrow(file);
    EXPECT_EQ(undrawn, "") << "in " << Narrow(file);

    // The controls follow the window's size.
    RECT table;
    GetWindowRect(w.Control(TableId(kPhonebook)), &table);
    SetWindowPos(w.Handle(), nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] {
        RECT grown;
        GetWindowRect(w.Control(TableId(kPhonebook)), &grown);
        return grown.right - grown.left == table.right - table.left + 100 &&
               grown.bottom - grown.top == table.bottom - table.top + 60;
    }));

    const std::string output = Finish();
    EXPECT_EQ(m_nExitCode, 0) << output;
}

TEST_F(DemoWindowTest, BadInputShowsTheFileAndTheReason) {
    const std::wstring util = m_suite.Common() + L"\\Util\\PBLoadObex.exe";
    const std::wstring database = m_suite.Common() + L"\\Data\\Pim.db";
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string scenario;
        std::wstring status;
        int exitCode;
    } cases[] = {
        {"a damaged scenario", [] {}, "attach port=3 model=N970 sn=1\nconnect model=W83 port=5\n",
         m_suite.Common() + L"\\scenario.txt, line 2: connect needs sn=<value>", 3},
        {"a database that cannot be opened",
         [&] {
             DeleteFileW(database.c_str());
             CreateDirectoryW(database.c_str(), nullptr);
         },
         "wait 10\n", L"cannot open the database " + database, 5},
        {"an agent that fails",
         [&] {
             RemoveDirectoryW(database.c_str());
             m_suite.CopyPhone(L"n970.phone");
             DeleteFileW(util.c_str());
         },
         "connect model=N970 sn=1 port=3 phone=n970.phone func=SCHD\nwait 300\n",
         L"load phonebook FAILED: its agent program could not be started", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        StartDemo(c.scenario);
        if (!m_window || !m_window->Handle()) continue;
        ExpectStatus(c.status);
        // The window stays and answers after the failure.
        EXPECT_TRUE(IsWindow(m_window->Handle()));
        const std::string output = Finish();
        EXPECT_EQ(m_nExitCode, c.exitCode) << output;
        // Nothing was loaded: the phonebook stays empty.
        if (c.exitCode != 5) {
            EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()), std::vector<std::wstring>{});
        }
    }
}

}  // namespace
