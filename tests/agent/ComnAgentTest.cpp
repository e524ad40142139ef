#include <ROVezo/ROVezo.h>
#include <gtest/gtest.h>

#include "support/AgentTestSupport.h"
#include "PasswordDigest.h"
#include "support/Wait.h"

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using agent_testing::AgentRecorder;
using agent_testing::AgentRun;
using agent_testing::SameFile;
using agent_testing::ScopedEnvironment;
using agent_testing::ThreadWindow;
using agent_testing::UtilFolder;

// Connects a phone of the model: read at once by the first use of the current phone,
// later through its change monitor.
void ConnectModel(const std::wstring& model) {
    agent_testing::WriteUserText(L"CurrentPhone", L"Model", model);
    // Waits because a later change arrives only through the monitor; an agent built too early
    // would still see the previous phone. A failed assertion leaves only this function, and the
    // calling test goes on.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return std::wstring(CurrentPhone().GetModel()) == model; }, 10000))
        << model;
}

// Writes a handle as the command line does: upper case, no prefix, no leading zeros, "0" for null.
// A handle widened with its sign would come out longer here than on the command line, so the test
// of such handles spells out its texts.
std::wstring Hex(HWND hWnd) {
    std::wostringstream text;
    text << std::hex << std::uppercase << reinterpret_cast<UINT_PTR>(hWnd);
    return text.str();
}

std::wstring UtilProgram(const std::wstring& name) { return UtilFolder() + L"\\" + name; }

// Every test launches the stand-in agents: the test key's common folder is theirs.
class StandInSuite : public testing::Environment {
public:
    // Runs once before the first test, so a test that needs another common folder can still set
    // its own afterwards.
    void SetUp() override { agent_testing::UseStandInCommonFolder(); }
};
// Registration has to happen before the tests run, hence the initialiser of a global. The
// framework owns the object and deletes it.
const testing::Environment* const kStandInSuite = testing::AddGlobalTestEnvironment(new StandInSuite);

// A window object for the test thread's own message-only window.
class AttachedWindow {
public:
    AttachedWindow() { m_wnd.Attach(m_window.Handle()); }
    // Without the detach, the CWnd destructor would destroy a window that m_window owns.
    ~AttachedWindow() { m_wnd.Detach(); }
    CWnd* Wnd() { return &m_wnd; }
    HWND Handle() const { return m_window.Handle(); }
    const ThreadWindow& Window() const { return m_window; }

private:
    ThreadWindow m_window;
    CWnd m_wnd;
};

using Operation = std::function<bool(CComnAgent&, CWnd*)>;

// Every operation, by the slot that serves it.
struct NamedOperation {
    const char* name;
    // Index into KindStems::stems, and the link between the two tables. Operations that share a
    // program share a slot, as Write and Modify do with 1.
    int slot;  // load, write, delete, send, set-read, move, lock
    Operation run;
};

// clang-format off
const NamedOperation kOperations[] = {
    {"Load", 0, [](CComnAgent& a, CWnd* w) { return a.Load(w, MOBILE_SM); }},
    {"Write", 1, [](CComnAgent& a, CWnd* w) { return a.Write(w); }},
    {"Modify", 1, [](CComnAgent& a, CWnd* w) { return a.Modify(w); }},
    {"Erase", 2, [](CComnAgent& a, CWnd* w) { return a.Erase(w); }},
    {"EraseAll", 2, [](CComnAgent& a, CWnd* w) { return a.EraseAll(w, static_cast<OrvaneType>(3)); }},
    {"Send", 3, [](CComnAgent& a, CWnd* w) { return a.Send(w); }},
    {"SetRead", 4, [](CComnAgent& a, CWnd* w) { return a.SetRead(w); }},
    {"Move", 5, [](CComnAgent& a, CWnd* w) { return a.Move(w, STORAGE_PC, MOBILE_ME); }},
    {"MoveType", 5, [](CComnAgent& a, CWnd* w) { return a.Move(w, static_cast<OrvaneType>(3)); }},
    {"Lock", 6, [](CComnAgent& a, CWnd* w) { return a.Lock(w); }},
    {"LockPassword", 6, [](CComnAgent& a, CWnd* w) { return a.Lock(w, L"pin"); }},
};
// clang-format on

// The stems of each data kind, by slot; null where the kind has no program.
struct KindStems {
    // Cast to ComnAgentType unchecked, so that values such as -1 and 100 can be tried. For them,
    // as for 2 and 6, no operation may start anything.
    int type;
    // The family's code and ".exe" are appended: PBLoad with Obex gives PBLoadObex.exe. An empty
    // initialiser leaves all seven null.
    const wchar_t* stems[7];
};

// clang-format off
const KindStems kKindStems[] = {
    {0, {L"PBLoad", L"PBWrite", L"PBDelete", nullptr, nullptr, L"PBMove", L"PrivLock"}},
    {1, {L"OrgLoad", L"OrgWrite", L"OrgDelete", nullptr, nullptr, L"OrgMove", L"PrivLock"}},
    {2, {}},
    {3, {L"SmsLoad", L"SmsWrite", L"SmsDelete", L"SmsSend", L"SetRead", L"SmsMove", L"PrivLock"}},
    {4, {L"MmsLoad", L"MmsWrite", L"MmsDelete", nullptr, nullptr, L"MmsMove", L"PrivLock"}},
    {5, {L"ProfileLoad", L"ProfileWrite", L"ProfileDelete", nullptr, nullptr, nullptr, nullptr}},
    {6, {}},
    {-1, {}},
    {100, {}},
};
// clang-format on

struct Family {
    const char* name;
    // The whole model text, which may contain the marks of several families at once.
    const wchar_t* model;
    // The ending that the family's programs carry between stem and extension.
    const wchar_t* code;
};

class AgentFamilyTest : public testing::TestWithParam<Family> {};

// Tries 11 operations on 9 data kinds for each family, 99 combinations in all. The stem table is
// the expectation: a stem means true and exactly one run, null means false and no run.
TEST_P(AgentFamilyTest, EveryDataKindAndOperationStartsItsProgramOrNothing) {
    ConnectModel(GetParam().model);
    AttachedWindow window;
    for (const KindStems& kind : kKindStems) {
        // Built after the model is connected. One agent serves all operations of its kind, so an
        // operation must not disturb the ones after it.
        CComnAgent agent(L"any", static_cast<ComnAgentType>(kind.type));
        for (const NamedOperation& op : kOperations) {
            // A new recorder for each operation, so that the run count covers that operation
            // alone.
            AgentRecorder recorder;
            const wchar_t* stem = kind.stems[op.slot];
            SCOPED_TRACE(testing::Message() << "kind " << kind.type << ", " << op.name);
            EXPECT_EQ(op.run(agent, window.Wnd()), stem != nullptr);
            auto runs = recorder.Runs();
            // Has to be an assertion that stops the test, since runs[0] below would otherwise read
            // an empty list.
            ASSERT_EQ(runs.size(), stem ? 1u : 0u);
            if (stem) {
                EXPECT_PRED2(SameFile, runs[0].program, UtilProgram(std::wstring(stem) + GetParam().code + L".exe"));
            }
        }
    }
}

// An unknown model and an empty one both fall back to R610. "W83 H12 N970" names the families in
// the reverse of the order in which they are asked and still gives Obex, so the order of asking
// decides and not the position in the text.
INSTANTIATE_TEST_SUITE_P(Families, AgentFamilyTest,
                         testing::Values(Family{"Velmor3G", L"N970", L"Obex"}, Family{"Velmor25G", L"H12", L"H650"},
                                         Family{"Trisk3G", L"W83", L"N320"}, Family{"Other", L"X1000", L"R610"},
                                         Family{"NoModel", L"", L"R610"},
                                         // Velmor 3G is asked first, then Velmor 2.5G, then Trisk 3G.
                                         Family{"AllThree", L"W83 H12 N970", L"Obex"},
                                         Family{"Velmor25GAndTrisk3G", L"W83 H12", L"H650"}),
                         [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

class AgentTest : public testing::Test {
protected:
    // N970 makes the programs end in Obex, unless a test connects another model itself.
    void SetUp() override { ConnectModel(L"N970"); }
};

// Compares whole command lines, and pins the less obvious rules too. A memory value Load does not
// know becomes ALL. Move treats a target other than STORAGE_PC as the phone, where ALL turns into
// ME. SetRead passes window 0 even when it is given a window.
TEST_F(AgentTest, EachOperationGivesItsProgramTheLineItExpects) {
    AttachedWindow window;
    // A CWnd with no window attached: its handle is null, so the line must say /WND:0.
    CWnd noWindow;
    const std::wstring h = Hex(window.Handle());
    CWnd* w = window.Wnd();
    struct Case {
        const char* name;
        int type;
        std::function<bool(CComnAgent&)> run;
        const wchar_t* program;
        std::wstring switches;
        // clang-format off
    } cases[] = {
        {"Load ME", 0, [&](CComnAgent& a) { return a.Load(w, MOBILE_ME); }, L"PBLoadObex.exe", L"/WND:" + h + L" /OP:Load /MEM:ME"},
        {"Load SM", 0, [&](CComnAgent& a) { return a.Load(w, MOBILE_SM); }, L"PBLoadObex.exe", L"/WND:" + h + L" /OP:Load /MEM:SM"},
        {"Load ALL", 0, [&](CComnAgent& a) { return a.Load(w, MOBILE_ALL); }, L"PBLoadObex.exe", L"/WND:" + h + L" /OP:Load /MEM:ALL"},
        {"Load 3", 0, [&](CComnAgent& a) { return a.Load(w, static_cast<MobileStorage>(3)); }, L"PBLoadObex.exe", L"/WND:" + h + L" /OP:Load /MEM:ALL"},
        {"Load -1", 0, [&](CComnAgent& a) { return a.Load(w, static_cast<MobileStorage>(-1)); }, L"PBLoadObex.exe", L"/WND:" + h + L" /OP:Load /MEM:ALL"},
        {"Load no window", 0, [&](CComnAgent& a) { return a.Load(&noWindow, MOBILE_ME); }, L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ME"},
        {"Write", 1, [&](CComnAgent& a) { return a.Write(w); }, L"OrgWriteObex.exe", L"/WND:" + h + L" /OP:Write"},
        {"Modify", 1, [&](CComnAgent& a) { return a.Modify(w); }, L"OrgWriteObex.exe", L"/WND:" + h + L" /OP:Modify"},
        {"Erase", 4, [&](CComnAgent& a) { return a.Erase(w); }, L"MmsDeleteObex.exe", L"/WND:" + h + L" /OP:Delete"},
        {"EraseAll 3", 4, [&](CComnAgent& a) { return a.EraseAll(w, static_cast<OrvaneType>(3)); }, L"MmsDeleteObex.exe", L"/WND:" + h + L" /OP:DeleteAll /TYPE:3"},
        {"EraseAll -7", 5, [&](CComnAgent& a) { return a.EraseAll(w, static_cast<OrvaneType>(-7)); }, L"ProfileDeleteObex.exe", L"/WND:" + h + L" /OP:DeleteAll /TYPE:-7"},
        {"EraseAll max", 5, [&](CComnAgent& a) { return a.EraseAll(w, static_cast<OrvaneType>(0x7FFFFFFF)); }, L"ProfileDeleteObex.exe", L"/WND:" + h + L" /OP:DeleteAll /TYPE:2147483647"},
        {"Send", 3, [&](CComnAgent& a) { return a.Send(w); }, L"SmsSendObex.exe", L"/WND:" + h + L" /OP:Send"},
        {"SetRead window", 3, [&](CComnAgent& a) { return a.SetRead(w); }, L"SetReadObex.exe", L"/WND:0 /OP:SetRead"},
        {"SetRead null", 3, [&](CComnAgent& a) { return a.SetRead(nullptr); }, L"SetReadObex.exe", L"/WND:0 /OP:SetRead"},
        // The target decides before the memory.
        {"Move PC SM", 0, [&](CComnAgent& a) { return a.Move(w, STORAGE_PC, MOBILE_SM); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:PC"},
        {"Move PC ALL", 0, [&](CComnAgent& a) { return a.Move(w, STORAGE_PC, MOBILE_ALL); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:PC"},
        {"Move phone SM", 0, [&](CComnAgent& a) { return a.Move(w, STORAGE_PHONE, MOBILE_SM); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:SM"},
        {"Move phone ME", 0, [&](CComnAgent& a) { return a.Move(w, STORAGE_PHONE, MOBILE_ME); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:ME"},
        {"Move phone ALL", 0, [&](CComnAgent& a) { return a.Move(w, STORAGE_PHONE, MOBILE_ALL); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:ME"},
        {"Move 2 SM", 0, [&](CComnAgent& a) { return a.Move(w, static_cast<Storage>(2), MOBILE_SM); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:SM"},
        {"Move -1 ME", 0, [&](CComnAgent& a) { return a.Move(w, static_cast<Storage>(-1), MOBILE_ME); }, L"PBMoveObex.exe", L"/WND:" + h + L" /OP:Move /MEM:ME"},
        {"Move type 3", 3, [&](CComnAgent& a) { return a.Move(w, static_cast<OrvaneType>(3)); }, L"SmsMoveObex.exe", L"/WND:" + h + L" /OP:Move /TYPE:3"},
        {"Lock null", 1, [&](CComnAgent& a) { return a.Lock(nullptr); }, L"PrivLockObex.exe", L"/WND:0 /OP:Lock"},
        {"Lock window", 4, [&](CComnAgent& a) { return a.Lock(w); }, L"PrivLockObex.exe", L"/WND:" + h + L" /OP:Lock"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new agent for each case, because the data kind is fixed at construction.
        CComnAgent agent(nullptr, static_cast<ComnAgentType>(c.type));
        AgentRecorder recorder;
        EXPECT_TRUE(c.run(agent));
        auto runs = recorder.Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_PRED2(SameFile, runs[0].program, UtilProgram(c.program));
        // An exact match, with the full program path unquoted and one blank before the switches.
        EXPECT_EQ(runs[0].line, UtilProgram(c.program) + L" " + c.switches);
        // None of these operations passes a password, so the recorder must not have seen one.
        EXPECT_EQ(runs[0].password, L"");
    }
}

TEST_F(AgentTest, LockPassesThePasswordUnchangedAndNeverShowsIt) {
    AttachedWindow window;
    struct Case {
        const wchar_t* password;
        const wchar_t* expected;
        CWnd* wnd;
        std::wstring window;
        const wchar_t* verdict;
        // clang-format off
    } cases[] = {
        {L"", L"", nullptr, L"0", L"matched"},
        {L"1234", L"1234", window.Wnd(), Hex(window.Handle()), L"matched"},
        {L"p@ss:/WND:1/OP:Send", L"p@ss:/WND:1/OP:Send", nullptr, L"0", L"matched"},
        {L"\x00e9t\x00e9", L"\x00e9t\x00e9", nullptr, L"0", L"matched"},
        {L"1234", L"4321", nullptr, L"0", L"differs"},
    };
    // clang-format on
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "password of " << wcslen(c.password) << " characters");
        AgentRecorder recorder;
        ScopedEnvironment expected(L"ROVEZO_AGENT_PASSWORD_DIGEST", suitecommon::PasswordDigest(c.expected));
        EXPECT_TRUE(agent.Lock(c.wnd, c.password));
        auto runs = recorder.Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].line, UtilProgram(L"PrivLockObex.exe") + L" /WND:" + c.window + L" /OP:Lock /PWD:");
        EXPECT_EQ(runs[0].password, c.verdict);
    }
}

// Blanks, tabs, quotes and embedded nulls are refused wherever they stand in the password. The
// empty run list shows that the check comes before the launch.
TEST_F(AgentTest, LockRefusesAPasswordThatCannotReachTheAgentWholeAndStartsNothing) {
    AttachedWindow window;
    // The two entries with a null pass their length, 8 and 5 characters, because a plain literal
    // would end at the null and become the acceptable "pin".
    CComnAgent agent(nullptr, AGENT_SMS);
    // A null inside the text would cut the password short on the command line.
    const CString passwords[] = {L"a b",
                                 L" ",
                                 L"pin ",
                                 L"a\tb",
                                 L"\t",
                                 L"a\"b",
                                 L"\"",
                                 L"\"pin\"",
                                 CString(L"pin\0code", 8),
                                 CString(L"pin\0 ", 5)};
    for (const CString& password : passwords) {
        AgentRecorder recorder;
        EXPECT_FALSE(agent.Lock(window.Wnd(), password)) << password.GetString();
        // Tried without a window as well, to show that the refusal depends on the password alone.
        EXPECT_FALSE(agent.Lock(nullptr, password)) << password.GetString();
        EXPECT_TRUE(recorder.Runs().empty()) << password.GetString();
    }
}

TEST_F(AgentTest, OperationsAnswerWhatTheLaunchAnswers) {
    AttachedWindow window;
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    AgentRecorder recorder;
    ScopedEnvironment exitCode(L"ROVEZO_AGENT_EXIT_CODE", L"7");
    EXPECT_FALSE(agent.Load(window.Wnd(), MOBILE_ALL));
    EXPECT_FALSE(agent.Lock(nullptr));
    EXPECT_FALSE(agent.Lock(nullptr, L"pin"));
    // The programs ran: their exit code says why, not the launch.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 3u);
    for (const AgentRun& run : runs) EXPECT_EQ(run.exitCode, L"7");
}

// The same slow program gives true where the wait has no limit and false where the password lock
// gives up. Its 5200 ms leave a margin of only 200 ms over the limit.
TEST_F(AgentTest, OnlyLockWithAPasswordHasATimeLimit) {
    // The agent takes longer than the five seconds of a password lock.
    ScopedEnvironment sleep(L"ROVEZO_AGENT_SLEEP_MS", L"5200");
    CComnAgent agent(nullptr, AGENT_ORGANISER);
    AttachedWindow window;
    struct Case {
        const char* name;
        std::function<bool()> run;
        bool result;
        // clang-format off
    } cases[] = {
        {"Lock", [&] { return agent.Lock(nullptr); }, true},
        {"Load", [&] { return agent.Load(window.Wnd(), MOBILE_ME); }, true},
        {"Lock with password", [&] { return agent.Lock(nullptr, L"pin"); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Has to outlive the program, which in the last case is still running when the operation
        // returns. The wait below therefore comes before the recorder goes out of scope and before
        // the next case starts.
        AgentRecorder recorder;
        EXPECT_EQ(c.run(), c.result) << c.name;
        // A program that outlived its limit still ends on its own.
        EXPECT_TRUE(testing_support::WaitUntil([&] { return recorder.Runs().size() == 1; }, 30000)) << c.name;
    }
}

// The test thread runs no message loop, so the message can reach its window only while Lock is
// waiting. If sent messages were not handled there, program and caller would wait for each other
// until the time limit.
TEST_F(AgentTest, AnAgentReportingToTheWaitingCallersWindowDoesNotBlockIt) {
    AttachedWindow window;
    const UINT progress = WM_APP + 5;
    ScopedEnvironment send(L"ROVEZO_AGENT_SEND_MESSAGE", std::to_wstring(progress));
    CComnAgent agent(nullptr, AGENT_MMS);
    // The lock's time limit turns a blocked wait into a false answer rather than a hang.
    EXPECT_TRUE(agent.Lock(window.Wnd(), L"pin"));
    // Exactly one message, so reading the first element below is valid.
    ASSERT_EQ(window.Window().Received().size(), 1u);
    EXPECT_EQ(window.Window().Received()[0].message, progress);
}

TEST_F(AgentTest, APhoneConnectedLaterDoesNotChangeAnExistingAgent) {
    AttachedWindow window;
    CComnAgent before(nullptr, AGENT_PHONEBOOK);
    // Returns once the new model is visible, so the next agent is sure to see it.
    ConnectModel(L"W83");
    CComnAgent after(nullptr, AGENT_PHONEBOOK);
    AgentRecorder recorder;
    EXPECT_TRUE(before.Load(window.Wnd(), MOBILE_ME));
    EXPECT_TRUE(after.Load(window.Wnd(), MOBILE_ME));
    // Runs are compared in launch order; each Load waits for its program, so that order is fixed.
    auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_PRED2(SameFile, runs[0].program, UtilProgram(L"PBLoadObex.exe"));
    EXPECT_PRED2(SameFile, runs[1].program, UtilProgram(L"PBLoadN320.exe"));
}

// Covers copy construction, assignment, self-assignment and the death of both source and copy. An
// agent that shared its program names with another would start the wrong program, or none, after
// these steps.
TEST_F(AgentTest, CopiesKeepTheirProgramsWhenTheSourceIsGone) {
    AttachedWindow window;
    // On the heap, so the source can be destroyed before its copies are used.
    auto sms = std::make_unique<CComnAgent>(nullptr, AGENT_SMS);
    CComnAgent copied(*sms);
    // Starts as another kind, so a later Send works only if the assignment replaced its programs.
    CComnAgent assigned(nullptr, AGENT_PROFILE);
    assigned = *sms;
    {
        // A copy that dies at once while the source is still in use: its destruction must not
        // release anything the others need.
        CComnAgent temporary(nullptr, AGENT_NO_PROGRAMS);
        temporary = *sms;
    }
    sms.reset();
    // New agents take the memory the source gave back.
    std::vector<std::unique_ptr<CComnAgent>> others;
    for (int i = 0; i < 8; ++i) others.push_back(std::make_unique<CComnAgent>(nullptr, AGENT_PROFILE));
    // Assigning an agent to itself must leave its programs in place, not clear them before
    // copying.
    CComnAgent& alias = assigned;
    assigned = alias;
    AgentRecorder recorder;
    EXPECT_TRUE(copied.Send(window.Wnd()));
    EXPECT_TRUE(assigned.Send(window.Wnd()));
    EXPECT_TRUE(assigned.SetRead(window.Wnd()));
    auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_PRED2(SameFile, runs[0].program, UtilProgram(L"SmsSendObex.exe"));
    EXPECT_PRED2(SameFile, runs[1].program, UtilProgram(L"SmsSendObex.exe"));
    EXPECT_PRED2(SameFile, runs[2].program, UtilProgram(L"SetReadObex.exe"));
}

// The command line as built, for window handles a real window seldom has.
class CommandLineAgent : public CComnAgent {
public:
    // Nothing is launched through this class. It opens the base's command line builder to the
    // test, so a handle can be any number.
    CommandLineAgent() : CComnAgent(nullptr, AGENT_PHONEBOOK) {}
    using CComnAgent::GetCommandLineW;
};

// Checks the text of the window switch, from null to values that use all 32 bits.
TEST_F(AgentTest, TheWindowIsUpperCaseHexadecimalWithoutLeadingZeros) {
    struct Case {
        UINT_PTR handle;
        const wchar_t* text;
    } cases[] = {{0x3F4, L"3F4"},
                 {0, L"0"},
                 {0x10, L"10"},
                 {0xABCDEF01, L"ABCDEF01"},
                 {0xFFFFFFFF, L"FFFFFFFF"},
                 // A handle with its top bit set, as a 64-bit process holds it: widened with its sign.
                 {reinterpret_cast<UINT_PTR>(LongToHandle(static_cast<LONG>(0x80001234))), L"80001234"}};
    CommandLineAgent agent;
    for (const Case& c : cases)
        EXPECT_EQ(
            std::wstring(agent.GetCommandLineW(L"PBLoadObex.exe", reinterpret_cast<HWND>(c.handle), L"Load /MEM:SM")),
            UtilProgram(L"PBLoadObex.exe") + L" /WND:" + c.text + L" /OP:Load /MEM:SM");
    // An empty program name leaves the folder and its backslash in front of the switches. An
    // operation without a program yields such a line.
    EXPECT_EQ(std::wstring(agent.GetCommandLineW(L"", nullptr, L"Send")), UtilFolder() + L"\\ /WND:0 /OP:Send");
}

// The program path goes on the line unquoted, and Windows, left to find the program in such a
// line, would try the text before the first blank. The decoys wait for that mistake.
TEST(AgentCommonFolderTest, ABlankInTheCommonFolderNeverStartsADecoy) {
    // Not based on AgentTest, so it connects its own model; X1000 belongs to no known family and
    // selects the R610 programs.
    ConnectModel(L"X1000");
    agent_testing::CommonFolderWithDecoys folder(L"PBLoadR610.exe");
    // Replaces the folder that StandInSuite set, and comes before the agent and its launches so
    // that they use the new one.
    agent_testing::WriteUserText(L"", L"CommonPath", folder.Path());
    AttachedWindow window;
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    AgentRecorder recorder;
    EXPECT_TRUE(agent.Load(window.Wnd(), MOBILE_SM));
    // The phonebook has no send program: its line names the folder itself.
    EXPECT_FALSE(agent.Send(window.Wnd()));
    auto runs = recorder.Runs();
    // One run for two calls: Load started its program and Send started none.
    ASSERT_EQ(runs.size(), 1u);
    // Compares the file actually started, since a decoy could have received the very same command
    // line.
    EXPECT_PRED2(SameFile, runs[0].program, folder.ProgramPath());
    EXPECT_EQ(runs[0].line, folder.ProgramPath() + L" /WND:" + Hex(window.Handle()) + L" /OP:Load /MEM:SM");
}

// A program built against the SDK whose common folder has no agents: the caller can read why.
TEST(AgentCommonFolderTest, AnAgentMissingFromTheCommonFolderSaysWhyItDidNotRun) {
    ConnectModel(L"X1000");
    agent_testing::ScratchFolder folder(L"no agents");
    agent_testing::WriteUserText(L"", L"CommonPath", folder.Path());
    AttachedWindow window;
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(agent.Load(window.Wnd(), MOBILE_ALL));
    const DWORD error = GetLastError();
    EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << error;
}

}  // namespace
