/*
 * Checks how a folder and a name are joined, which folder GetCommonPath settles on, and how
 * CreateProcessAndWait starts a program and waits for its end. The process tests run an agent
 * whose exit code, delay and message are set through environment variables, and AgentRecorder
 * gives back the runs it recorded. The variables must be set before the call, since a program gets
 * its environment when it starts. Results are then compared with the recorded runs, which tells a
 * program that failed from one that never ran.
 */
#include <VIRev.h>
#include <gtest/gtest.h>

#include "support/AgentTestSupport.h"
#include "support/Wait.h"

namespace {

using agent_testing::AgentRecorder;
using agent_testing::SameFile;
using agent_testing::ScopedEnvironment;
using agent_testing::ThreadWindow;
using agent_testing::UtilFolder;
using testing_support::TestFolder;

// The program path is not put in quotes, so a path with blanks reaches the call as it is.
std::wstring AgentLine(const std::wstring& program, const std::wstring& switches = L"/WND:0 /OP:Send") {
    return program + L" " + switches;
}

std::wstring UtilAgent() { return UtilFolder() + L"\\SmsSendR610.exe"; }

TEST(PathJoinTest, JoinsWithExactlyOneBackslash) {
    // Separators at the seam shrink to one backslash, whether they were slashes or backslashes;
    // those inside the folder stay as given. An empty name still leaves the backslash at the end,
    // and an empty folder leaves it at the front.
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* joined;
    } cases[] = {
        {L"C:\\Suite", L"Util", L"C:\\Suite\\Util"},
        {L"C:\\Suite\\", L"Util", L"C:\\Suite\\Util"},
        {L"C:\\Suite", L"\\Util", L"C:\\Suite\\Util"},
        {L"C:\\Suite\\\\", L"\\\\Util", L"C:\\Suite\\Util"},
        {L"C:/Suite/", L"Util", L"C:/Suite\\Util"},
        {L"C:\\", L"Util", L"C:\\Util"},
        {L"C:\\Program Files\\Suite", L"PB Load.exe", L"C:\\Program Files\\Suite\\PB Load.exe"},
        {L"C:\\Suite\\Util", L"", L"C:\\Suite\\Util\\"},
        {L"", L"Util", L"\\Util"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.folder) ^ CString(c.name), CString(c.joined)) << c.folder << L" ^ " << c.name;
}

TEST(CommonPathTest, WithoutTheValueIsTheLibrarysFolder) { EXPECT_EQ(std::wstring(GetCommonPath()), TestFolder()); }

TEST(CommonPathTest, TheValueWhenSetWithoutTrailingSeparators) {
    // Three characters and MAX_PATH more, so longer than a path may be; such a value is passed
    // over for the library's folder.
    const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH, L'x');
    struct Case {
        std::wstring value;
        std::wstring common;
    } cases[] = {
        {L"C:\\Suite", L"C:\\Suite"},
        {L"C:\\Suite\\", L"C:\\Suite"},
        {L"C:\\Suite\\\\/", L"C:\\Suite"},
        {L"D:\\Program Files\\The Suite", L"D:\\Program Files\\The Suite"},
        {L"", TestFolder()},
        {L"\\", TestFolder()},
        {tooLong, TestFolder()},
    };
    for (const Case& c : cases) {
        // The value is written anew for each case and must take effect at once, so GetCommonPath
        // cannot keep an earlier answer. A lone "\\" is empty once trimmed and counts as no value.
        agent_testing::WriteUserText(L"", L"CommonPath", c.value);
        EXPECT_EQ(std::wstring(GetCommonPath()), c.common) << c.value;
    }
}

TEST(CreateProcessAndWaitTest, TrueOnlyWhenTheProgramRanAndEndedWithZero) {
    // The number of runs separates two kinds of false: the agent ran and ended with another code
    // than zero (1), or no run was recorded (0), as for a missing file or a line without /WND.
    struct Case {
        const wchar_t* exitCode;
        std::wstring line;
        bool result;
        size_t runs;
    } cases[] = {
        {L"0", AgentLine(UtilAgent()), true, 1},
        {L"7", AgentLine(UtilAgent()), false, 1},
        // The agent refuses a window with a leading zero.
        {L"0", AgentLine(UtilAgent(), L"/WND:03F4 /OP:Send"), false, 1},
        {L"0", AgentLine(UtilFolder() + L"\\NoSuchAgent.exe"), false, 0},
        {L"0", AgentLine(UtilFolder() + L"\\"), false, 0},
        {L"0", AgentLine(L""), false, 0},
        {L"0", UtilAgent(), false, 0},
        {L"0", UtilAgent() + L" /OP:Send", false, 0},
        {L"0", L"", false, 0},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that runs are counted for this line alone.
        AgentRecorder recorder;
        ScopedEnvironment exitCode(L"ROVEZO_AGENT_EXIT_CODE", c.exitCode);
        EXPECT_EQ(CreateProcessAndWait(c.line.c_str(), 0, 0), c.result) << c.line;
        EXPECT_EQ(recorder.Runs().size(), c.runs) << c.line;
    }
    EXPECT_FALSE(CreateProcessAndWait(nullptr, 0, 0));
}

TEST(CreateProcessAndWaitTest, TheProgramGetsTheLineExactlyAsGiven) {
    // An empty value at the very end and numbers at the limits of 32 bits must arrive unchanged.
    const std::wstring lines[] = {
        AgentLine(UtilAgent(), L"/WND:3F4 /OP:Load /MEM:SM"),
        AgentLine(UtilAgent(), L"/WND:0 /OP:Lock /PWD:"),
        AgentLine(UtilAgent(), L"/WND:FFFFFFFF /OP:DeleteAll /TYPE:-2147483648"),
    };
    for (const std::wstring& line : lines) {
        AgentRecorder recorder;
        EXPECT_TRUE(CreateProcessAndWait(line.c_str(), 0, 0)) << line;
        auto runs = recorder.Runs();
        ASSERT_EQ(runs.size(), 1u) << line;
        EXPECT_EQ(runs[0].line, line);
        EXPECT_PRED2(SameFile, runs[0].program, UtilAgent());
    }
}

TEST(CreateProcessAndWaitTest, APathWithBlanksStartsThatProgramAndNoDecoy) {
    // Given an unquoted path with blanks, Windows may try the part before each blank as a program
    // first. A single run, from the full path, shows that no decoy was started.
    agent_testing::CommonFolderWithDecoys folder(L"PBLoadR610.exe");
    AgentRecorder recorder;
    const std::wstring line = AgentLine(folder.ProgramPath(), L"/WND:0 /OP:Load /MEM:ME");
    EXPECT_TRUE(CreateProcessAndWait(line.c_str(), 0, 0));
    auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_PRED2(SameFile, runs[0].program, folder.ProgramPath());
    EXPECT_EQ(runs[0].line, line);
}

TEST(CreateProcessAndWaitTest, AtTheLimitItReturnsFalseAndLeavesTheProgramRunning) {
    AgentRecorder recorder;
    // The agent sleeps for 4000 ms against a limit of 200 ms, so the call returns long before a
    // record can exist.
    ScopedEnvironment sleep(L"ROVEZO_AGENT_SLEEP_MS", L"4000");
    EXPECT_FALSE(CreateProcessAndWait(AgentLine(UtilAgent()).c_str(), 200, 0));
    EXPECT_TRUE(recorder.Runs().empty());
    // The program ends on its own and writes its record.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return recorder.Runs().size() == 1; }, 30000));
}

TEST(CreateProcessAndWaitTest, ZeroAndInfiniteMeanNoLimit) {
    ScopedEnvironment sleep(L"ROVEZO_AGENT_SLEEP_MS", L"1500");
    // 0xFFFFFFFF is INFINITE. Taken literally, a limit of 0 would expire at once and give false,
    // as the agent needs at least 1500 ms.
    for (unsigned long limit : {0ul, 0xFFFFFFFFul})
        EXPECT_TRUE(CreateProcessAndWait(AgentLine(UtilAgent()).c_str(), limit, 0)) << limit;
}

TEST(CreateProcessAndWaitTest, HandlesMessagesSentToTheCallersWindowsAndKeepsPostedOnes) {
    // The window belongs to this thread, so a message sent by the agent is answered only if the
    // waiting call handles sent messages.
    ThreadWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    const UINT sent = WM_APP + 1, posted = WM_APP + 2;
    ScopedEnvironment send(L"ROVEZO_AGENT_SEND_MESSAGE", std::to_wstring(sent));
    ASSERT_TRUE(PostMessageW(window.Handle(), posted, 0, 0));
    wchar_t handle[16];
    // %X writes no leading zeros, which the agent would refuse. The cast to 32 bits loses nothing,
    // as window handles use no more even in a 64-bit process.
    wsprintfW(handle, L"%X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window.Handle())));
    // With a limit, a wait that handled nothing ends in false rather than a hang.
    EXPECT_TRUE(
        CreateProcessAndWait(AgentLine(UtilAgent(), std::wstring(L"/WND:") + handle + L" /OP:Send").c_str(), 20000, 0));
    // Only the sent message has arrived; the posted one was not dispatched during the wait.
    ASSERT_EQ(window.Received().size(), 1u);
    EXPECT_EQ(window.Received()[0].message, sent);
    EXPECT_NE(window.Received()[0].wParam, 0u);
    MSG msg;
    // The posted message is still in the queue, left for the caller's own message loop.
    EXPECT_TRUE(PeekMessageW(&msg, window.Handle(), posted, posted, PM_REMOVE));
}

}  // namespace
