// The road of one change, end to end: the demo plays the bundled scenario through the
// connection manager, the library tells its window, the agents load the phone's data
// into the databases; and bad input to the connection manager or an agent changes none
// of the databases.
#include "support/CapturedRun.h"
#include "support/SuiteFixture.h"
#include "support/AgentTestSupport.h"
#include "support/TableItems.h"
#include "support/PhonePort.h"
#include "PhoneFile.h"
#include "TextFile.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using suite_testing::CapturedRun;
using suite_testing::RunCaptured;
using suite_testing::RunCapturedLine;

// The demo gets this key through /KEY: and AgentWithKey puts it back into ROVEZO_REGISTRY_KEY, so
// both routes have to carry the same value for the programs of a test to meet on the same state.
std::wstring TestKey() { return testing_support::TestApp().RegistryKey(); }

// Cuts each wide character down to one char, which keeps ASCII such as L"N970" intact but mangles
// anything beyond it. Use it for paths, numbers and scenario lines that hold ASCII only.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The programs run as processes of their own, so a test judges them by exit code, printed output
// and the rows read back from the suite folder. GoogleTest builds a new fixture for each test,
// which gives each its own m_suite.
class DemoRunTest : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed ASSERT as well, so keys written by a broken run do not
    // reach the next test.
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    CapturedRun ConMgr(const std::wstring& arguments) { return suite_testing::RunConMgr(arguments); }
    CapturedRun Agent(const wchar_t* name, const std::wstring& switches) { return m_suite.RunAgent(name, switches); }
    // A DeleteAll, which would empty the databases, with another registry key in the environment.
    CapturedRun AgentWithKey(const wchar_t* pszKey, const wchar_t* name) {
        // A null value removes the variable, while an empty string would be a value to set. So L""
        // stands for "no key at all", and L"\\Other\\" is handed on as it is. The agent sees the
        // change because a child process inherits this process's environment.
        SetEnvironmentVariableW(L"ROVEZO_REGISTRY_KEY", *pszKey ? pszKey : nullptr);
        CapturedRun run = Agent(name, L"/WND:0 /OP:DeleteAll /TYPE:0");
        // The environment belongs to the whole test process, so the test's own key must be back
        // before the next agent starts. Otherwise the later cases would fail for the key and not
        // for their own reason.
        SetEnvironmentVariableW(L"ROVEZO_REGISTRY_KEY", TestKey().c_str());
        return run;
    }

    suite_testing::SuiteFolder m_suite;
};

// Each text in the output, after the one before it.
void ExpectInOrder(const std::string& output, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
        // The search starts where the last match ended, so a text listed twice must be printed
        // twice: "load phonebook: done" appears once for each phone in the bundled scenario, and
        // one print cannot satisfy both entries.
        size_t found = output.find(text, at);
        // A fatal failure leaves only this helper. The calling test goes on with its next
        // statement, so later checks still report.
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << text << "\n" << output;
        at = found + text.size();
    }
}

TEST_F(DemoRunTest, TheBundledScenarioRunsEndToEnd) {
    // The quotes enclose the whole argument, switch included, so a space in the key would not
    // split it in two.
    CapturedRun run = RunCaptured(L"Demo.exe", L"\"/KEY:" + TestKey() + L"\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string util = Narrow(m_suite.Common()) + "\\Util\\";
    // The change messages come in the scenario's order; an agent's run may take longer
    // than the scenario's pause, so the loads have an order of their own.
    ExpectInOrder(run.output,
                  {
                      "OVWM_PHONE_DEVICE_CHANGED: wParam=0 (arrived), port 3, model \"N970\", SN \"356938035643809\"",
                      "OVWM_CURRENT_PHONE_CHANGED: wParam=1 (online), model \"N970\", SN \"356938035643809\", device "
                      "\"USB modem\", port 3",
                      "family: Velmor 3G; SupportOrganiser: schedule, to-do, memo",
                      "OrgUseEachIndex=yes",
                      "SupportSetting=yes",
                      "restrictions, phonebook ME",
                      "OVWM_PHONE_DEVICE_CHANGED: wParam=0 (arrived), port 5, model \"W83\"",
                      "OVWM_PHONE_DEVICE_CHANGED: wParam=-1 (went away), port 3, model \"N970\"",
                      "OVWM_CURRENT_PHONE_CHANGED: wParam=0 (offline)",
                      "OVWM_CURRENT_PHONE_CHANGED: wParam=1 (online), model \"W83\"",
                      "family: Trisk 3G; SupportOrganiser: schedule, anniversary, to-do, miscellaneous",
                      "the connection manager ended with exit code 0",
                  });
    // This list is searched from the start of the output again, independently of the first one. It
    // fixes the order among the loads without saying how they interleave with the change messages.
    ExpectInOrder(run.output, {
                                  "agent command line: " + util + "PBLoadObex.exe /WND:",
                                  " /OP:Load /MEM:ALL",
                                  "OVWM_AGENT_PROGRESS: 3 of 3 records",
                                  "load phonebook: done",
                                  "agent command line: " + util + "OrgLoadObex.exe /WND:",
                                  "OVWM_AGENT_PROGRESS: 4 of 4 records",
                                  "load organiser: done",
                                  "agent command line: " + util + "PBLoadN320.exe /WND:",
                                  "load phonebook: done",
                                  "agent command line: " + util + "OrgLoadN320.exe /WND:",
                                  "load organiser: done",
                                  "the connection manager ended with exit code 0",
                                  "ME 1: Clara Dietz | +43 1 5550101 | clara@example.net | group Friends",
                                  "demo: done, exit code 0",
                              });

    // The second phone's data replaced the first one's.
    EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()),
              (std::vector<std::wstring>{L"ME 1|Clara Dietz|+43 1 5550101|clara@example.net|Friends",
                                         L"ME 2|Pizza Service|+43 1 5550199||",
                                         L"SM 1|Max Huber|+43 664 5550123||Friends", L"SM 2|Voicemail|+43 664 120||"}));
    // The comparison is exact, so a group left over from the first phone would show up as an extra
    // row and fail here.
    EXPECT_EQ(suite_testing::GroupRows(m_suite.Common()), (std::vector<std::wstring>{L"1|Friends|bells.mid"}));
    EXPECT_EQ(suite_testing::OrganiserRows(m_suite.Common()),
              (std::vector<std::wstring>{L"1|0|Flight to Vienna|2027-01-10 07:15|2027-01-10 08:45|120",
                                         L"2|1|Clara's birthday|2027-03-14 00:00|-|1440",
                                         L"3|2|Renew passport|2027-02-01 00:00|-|60",
                                         L"4|3|Car service|2027-01-20 09:00|2027-01-20 12:00|-1"}));
}

// The AT scenario on a port of the test's own: the connection manager probes the phone
// simulator, the agents load its phonebook and SMS over the port.
TEST_F(DemoRunTest, TheAtScenarioLoadsThePhoneOverItsPort) {
    const std::wstring phone = m_suite.CopyPhone(L"n970.phone");
    phone_testing::PhonePort port(phone, {L"/MAKER:DREXLIN", L"/MODEL:N970", L"/SN:356938035643809"});
    ASSERT_TRUE(port.Ready());
    std::vector<std::wstring> lines;
    std::wstring why;
    ASSERT_TRUE(simphone::ReadUtf8Lines(suite_testing::DemoDataFile(L"at-scenario.txt"), lines, why));
    std::string scenario;
    const std::wstring number = std::to_wstring(port.Number());
    for (std::wstring line : lines) {
        for (size_t at; (at = line.find(L"port=3")) != std::wstring::npos;) line.replace(at, 6, L"port=" + number);
        if (size_t at = line.find(L"phone=n970.phone"); at != std::wstring::npos)
            line.replace(at, 16, L"\"phone=" + phone + L"\"");
        scenario += Narrow(line) + "\n";
    }
    const std::wstring file = m_suite.Common() + L"\\at-scenario.txt";
    ASSERT_TRUE(suite_testing::WriteFileBytes(file, scenario));

    CapturedRun run = RunCaptured(L"Demo.exe", L"\"/KEY:" + TestKey() + L"\" \"/SCENARIO:" + file + L"\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectInOrder(run.output, {
                                  "conmgr: found DREXLIN N970 (356938035643809) on COM" + Narrow(number),
                                  "OVWM_CURRENT_PHONE_CHANGED: wParam=1 (online), model \"N970\", SN "
                                  "\"356938035643809\", device \"AT phone on COM" +
                                      Narrow(number) + "\", port " + Narrow(number),
                                  "load phonebook: done",
                                  "load SMS: done",
                                  "load organiser: done",
                                  "ME 1: Anna Berg | +49 30 1234567 |  | group ",
                                  "ME 1: inbox | +49301234567 | 2026-12-21 18:02 | See you at eight?",
                                  "demo: done, exit code 0",
                              });
    std::vector<std::wstring> contacts;
    phonemodel::Phone held;
    ASSERT_TRUE(simphone::LoadPhone(phone, held, why));
    for (const auto& c : held.contacts)
        contacts.push_back(phonemodel::TokenOf(c.memory) + (L" " + std::to_wstring(c.index)) + L"|" + c.name + L"|" +
                           c.number + L"||");
    EXPECT_EQ(contacts, suite_testing::PhonebookRows(m_suite.Common()));
    const auto sms = suite_testing::ReadItems<MsgMdb::CSms, phonemodel::Sms>(m_suite.Common(), suitecommon::kSmsTable);
    ASSERT_EQ(held.sms.size(), sms.size());
    for (size_t i = 0; i < sms.size(); ++i) EXPECT_EQ(held.sms[i].text, sms[i].text);
    EXPECT_EQ(4u, suite_testing::OrganiserRows(m_suite.Common()).size());
}

TEST_F(DemoRunTest, BadInputLeavesTheDatabasesAsTheyWere) {
    const std::wstring phone = m_suite.CopyPhone(L"n970.phone");
    const std::wstring connect = L"connect model=N970 sn=1 port=3 \"phone=" + phone + L"\"";
    // The connection outlasts the connection manager's own run. The agents below are separate
    // processes and find the phone through it.
    ASSERT_EQ(ConMgr(connect).exitCode, 0);
    CapturedRun load = Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    ASSERT_EQ(load.exitCode, 0) << load.output;
    // These rows are the yardstick for every case below. The count of 3 is asserted first, because
    // with an empty phonebook a wrongly executed DeleteAll would go unnoticed.
    const auto phonebook = suite_testing::PhonebookRows(m_suite.Common());
    const auto groups = suite_testing::GroupRows(m_suite.Common());
    ASSERT_EQ(phonebook.size(), 3u);

    const std::wstring database = m_suite.Common() + L"\\Data\\Pim.db";
    const std::wstring scenario = m_suite.Common() + L"\\damaged.txt";
    ASSERT_TRUE(suite_testing::WriteFileBytes(scenario, "detach port=3\nconnect model=W83 port=5\n"));
    const struct {
        const char* what;
        // Each run must put back whatever it disturbs before it returns, since the cases share one
        // phone file, one connection and one database, and the rows are compared right afterwards.
        std::function<CapturedRun()> run;
        int exitCode;
        const char* message;
    } cases[] = {
        {"a window that is no number", [&] { return Agent(L"PBLoadObex.exe", L"/WND:xyz /OP:Load /MEM:ALL"); }, 2,
         "not an agent command line"},
        {"a memory the launcher never names", [&] { return Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:PC"); }, 2,
         "not an agent command line"},
        {"an operation of another program", [&] { return Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Send"); }, 4,
         "PBLoadObex.exe: this program does not do Send"},
        // Without the application's key an agent would work on another application's phone and databases.
        {"no registry key in the environment", [&] { return AgentWithKey(L"", L"PBDeleteObex.exe"); }, 3,
         "no application registry key in ROVEZO_REGISTRY_KEY"},
        {"a registry key that is no key name", [&] { return AgentWithKey(L"\\Other\\", L"PBDeleteObex.exe"); }, 3,
         "no application registry key in ROVEZO_REGISTRY_KEY"},
        {"a damaged phone file",
         [&] {
             suite_testing::WriteFileBytes(phone, "contact|ME|1||Anna|123|\ncontact|ME|1||Ben|456|\n");
             CapturedRun r = Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
             m_suite.CopyPhone(L"n970.phone");
             return r;
         },
         1, "line 2: contact index 1 appears twice"},
        {"no phone connected",
         [&] {
             // DeleteAll needs a connected phone, so taking it away must stop the agent before it
             // empties anything. The same connect command then restores the state the next case
             // relies on.
             ConMgr(L"disconnect");
             CapturedRun r = Agent(L"PBDeleteObex.exe", L"/WND:0 /OP:DeleteAll /TYPE:0");
             ConMgr(connect);
             return r;
         },
         1, "no phone is connected"},
        {"a database that cannot be opened",
         [&] {
             // The real database is moved aside and a directory takes its name, so opening that
             // path as a file fails while the data stays intact under ".kept".
             MoveFileW(database.c_str(), (database + L".kept").c_str());
             CreateDirectoryW(database.c_str(), nullptr);
             CapturedRun r = Agent(L"PBDeleteObex.exe", L"/WND:0 /OP:DeleteAll /TYPE:0");
             // The directory has to go first, because MoveFileW does not replace an existing
             // target. The database must be back in place before the loop reads its rows.
             RemoveDirectoryW(database.c_str());
             MoveFileW((database + L".kept").c_str(), database.c_str());
             return r;
         },
         1, "cannot open the database"},
        {"a damaged scenario",
         [&] { return RunCaptured(L"Demo.exe", L"\"/KEY:" + TestKey() + L"\" \"/SCENARIO:" + scenario + L"\""); }, 3,
         "line 2: connect needs sn=<value>"},
    };
    for (const auto& c : cases) {
        CapturedRun run = c.run();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
        // The exit code alone would not tell the cases apart, as several share 1, 2 or 3. The
        // message shows that the run failed for the intended reason.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()), phonebook) << c.what;
        EXPECT_EQ(suite_testing::GroupRows(m_suite.Common()), groups) << c.what;
    }
}

TEST_F(DemoRunTest, BadArgumentsAreRefusedBeforeAnythingRuns) {
    const struct {
        const wchar_t* arguments;
        const char* message;
        // clang-format off
    } cases[] = {
        {L"/BOGUS", "unknown argument \"/BOGUS\""},
        {L"/KEY:", "/KEY: needs a registry key name"},
        {L"/KEY:\\Rooted", "/KEY: needs a registry key name"},
        {L"/HOLD:soon", "/HOLD: needs a number of milliseconds"},
        {L"/SCENARIO:", "/SCENARIO: needs a file"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CapturedRun run = RunCaptured(L"Demo.exe", c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Usage: Demo"), std::string::npos) << run.output;
        // The connection manager's lines carry the prefix "conmgr:", so their absence shows that
        // the refusal came before the scenario got going.
        EXPECT_EQ(run.output.find("conmgr:"), std::string::npos) << run.output;
    }
    // Asking for help is no error: it lists the switches too, but exits with 0 where a bad
    // argument gives 1.
    CapturedRun help = RunCaptured(L"Demo.exe", L"/?");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("/SCENARIO:"), std::string::npos) << help.output;
}

}  // namespace
