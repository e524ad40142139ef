#include "AgentCommandLine.h"

#include <gtest/gtest.h>

namespace {

using suitecommon::AgentRequest;
using suitecommon::ParseAgentCommandLine;
using suitecommon::WindowHandle;

TEST(AgentCommandLineTest, TakesApartEveryLineTheLauncherBuilds) {
    struct Case {
        const wchar_t* line;
        // Kept as it stands in the line, including quotes around a quoted path.
        const wchar_t* program;
        // Written in the line as upper-case hex without leading zeros, at most FFFFFFFF.
        unsigned long window;
        const wchar_t* verb;
        // Empty when the line has no option. That tells a plain Lock from one with an empty
        // password: "/PWD:" gives the option PWD with an empty value.
        const wchar_t* option;
        // Stays text even for a number, so /TYPE:3 gives "3". The parser checks the range of a
        // TYPE, and the rows go up to both ends of a 32-bit int.
        const wchar_t* value;
        // clang-format off
    } cases[] = {
        {L"C:\\Suite\\Util\\PBLoadObex.exe /WND:3F4 /OP:Load /MEM:SM", L"C:\\Suite\\Util\\PBLoadObex.exe", 0x3F4, L"Load", L"MEM", L"SM"},
        {L"C:\\S\\A.exe /WND:0 /OP:Load /MEM:ME", L"C:\\S\\A.exe", 0, L"Load", L"MEM", L"ME"},
        {L"C:\\S\\A.exe /WND:0 /OP:Load /MEM:ALL", L"C:\\S\\A.exe", 0, L"Load", L"MEM", L"ALL"},
        {L"C:\\S\\A.exe /WND:FFFFFFFF /OP:Write", L"C:\\S\\A.exe", 0xFFFFFFFF, L"Write", L"", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:Modify", L"C:\\S\\A.exe", 1, L"Modify", L"", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:Delete", L"C:\\S\\A.exe", 1, L"Delete", L"", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:DeleteAll /TYPE:3", L"C:\\S\\A.exe", 1, L"DeleteAll", L"TYPE", L"3"},
        {L"C:\\S\\A.exe /WND:1 /OP:DeleteAll /TYPE:-2147483648", L"C:\\S\\A.exe", 1, L"DeleteAll", L"TYPE", L"-2147483648"},
        {L"C:\\S\\A.exe /WND:1 /OP:Send", L"C:\\S\\A.exe", 1, L"Send", L"", L""},
        {L"C:\\S\\A.exe /WND:0 /OP:SetRead", L"C:\\S\\A.exe", 0, L"SetRead", L"", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:Move /MEM:PC", L"C:\\S\\A.exe", 1, L"Move", L"MEM", L"PC"},
        {L"C:\\S\\A.exe /WND:1 /OP:Move /TYPE:2147483647", L"C:\\S\\A.exe", 1, L"Move", L"TYPE", L"2147483647"},
        {L"C:\\S\\A.exe /WND:1 /OP:Lock", L"C:\\S\\A.exe", 1, L"Lock", L"", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:Lock /PWD:", L"C:\\S\\A.exe", 1, L"Lock", L"PWD", L""},
        {L"C:\\S\\A.exe /WND:1 /OP:Lock /PWD:a:/b", L"C:\\S\\A.exe", 1, L"Lock", L"PWD", L"a:/b"},
        // An unquoted path with blanks, even one holding the switch text, ends at the last switch.
        {L"C:\\Program Files\\My Suite\\Util\\SmsSendN320.exe /WND:ABC /OP:Send",
         L"C:\\Program Files\\My Suite\\Util\\SmsSendN320.exe", 0xABC, L"Send", L"", L""},
        {L"C:\\a /WND:1 /OP:Write\\A.exe /WND:2 /OP:Send", L"C:\\a /WND:1 /OP:Write\\A.exe", 2, L"Send", L"", L""},
        // What the platform gives a program started with a quoted path.
        {L"\"C:\\S\\A.exe\" /WND:2 /OP:Send", L"\"C:\\S\\A.exe\"", 2, L"Send", L"", L""},
    };
    // clang-format on
    for (const Case& c : cases) {
        AgentRequest request;
        ASSERT_TRUE(ParseAgentCommandLine(c.line, request)) << c.line;
        EXPECT_EQ(request.program, c.program) << c.line;
        EXPECT_EQ(request.window, c.window) << c.line;
        EXPECT_EQ(request.verb, c.verb) << c.line;
        EXPECT_EQ(request.option, c.option) << c.line;
        EXPECT_EQ(request.value, c.value) << c.line;
    }
}

// The window as the agent's process holds it: in the 64-bit build 80001234 is the handle
// FFFFFFFF80001234, as Windows widens a 32-bit handle.
TEST(AgentCommandLineTest, TheWindowWidensWithItsSign) {
    // Windows up to 7FFFFFFF keep their value, and from 80000000 on the top bit is carried
    // upwards. 80001234 is 80000000 + 1234 hex, which as a signed 32-bit number is -7FFFEDCC, the
    // value the fourth row widens. In a 32-bit build the handle simply has the same bits.
    const struct {
        const wchar_t* window;
        HWND handle;
    } cases[] = {{L"0", nullptr},
                 {L"3F4", reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x3F4))},
                 {L"7FFFFFFF", reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFFFFFF))},
                 {L"80001234", reinterpret_cast<HWND>(static_cast<INT_PTR>(-0x7FFFEDCC))},
                 {L"FFFFFFFF", reinterpret_cast<HWND>(static_cast<INT_PTR>(-1))}};
    for (const auto& c : cases) {
        AgentRequest request;
        // The parser accepts only whole lines, so the window is set into a complete one with a
        // verb that needs no option.
        ASSERT_TRUE(ParseAgentCommandLine(std::wstring(L"C:\\S\\A.exe /WND:") + c.window + L" /OP:Send", request));
        EXPECT_EQ(WindowHandle(request), c.handle) << c.window;
    }
}

TEST(AgentCommandLineTest, RefusesWhatTheLauncherNeverBuilds) {
    // The rows go from missing parts to bad spellings of the window (leading zero, lower case, 0x,
    // more than 32 bits), stray blanks, and verbs with the wrong option. Load needs a MEM and
    // DeleteAll a TYPE, Send takes no option, and ALL is good for Load but not for Move. A TYPE
    // has one spelling only, so 03, -0 and +3 fail, as do values one beyond either end of a 32-bit
    // int. A password may not hold a blank, a tab or a quote.
    const wchar_t* lines[] = {
        L"",
        L"C:\\S\\A.exe",
        L" /WND:1 /OP:Send",
        L"C:\\S\\A.exe /WND:1",
        L"C:\\S\\A.exe /OP:Send",
        L"C:\\S\\A.exe /WND: /OP:Send",
        L"C:\\S\\A.exe /WND:03F4 /OP:Send",
        L"C:\\S\\A.exe /WND:3f4 /OP:Send",
        L"C:\\S\\A.exe /WND:0x3F4 /OP:Send",
        L"C:\\S\\A.exe /WND:100000000 /OP:Send",
        L"C:\\S\\A.exe /WND:1  /OP:Send",
        L"C:\\S\\A.exe /WND:1 /OP:",
        L"C:\\S\\A.exe /WND:1 /OP:send",
        L"C:\\S\\A.exe /WND:1 /OP:Send ",
        L"C:\\S\\A.exe /WND:1 /OP:Send /MEM:SM",
        L"C:\\S\\A.exe /WND:1 /OP:Load",
        L"C:\\S\\A.exe /WND:1 /OP:Load /MEM:PC",
        L"C:\\S\\A.exe /WND:1 /OP:Load /MEM:",
        L"C:\\S\\A.exe /WND:1 /OP:Load /MEM:SM /MEM:ME",
        L"C:\\S\\A.exe /WND:1 /OP:Move /MEM:ALL",
        L"C:\\S\\A.exe /WND:1 /OP:Move /TYPE:03",
        L"C:\\S\\A.exe /WND:1 /OP:Move /TYPE:-0",
        L"C:\\S\\A.exe /WND:1 /OP:Move /TYPE:+3",
        L"C:\\S\\A.exe /WND:1 /OP:DeleteAll /TYPE:2147483648",
        L"C:\\S\\A.exe /WND:1 /OP:DeleteAll /TYPE:-2147483649",
        L"C:\\S\\A.exe /WND:1 /OP:DeleteAll /TYPE:",
        L"C:\\S\\A.exe /WND:1 /OP:DeleteAll",
        L"C:\\S\\A.exe /WND:1 /OP:Lock /PWD:a b",
        L"C:\\S\\A.exe /WND:1 /OP:Lock /PWD:a\tb",
        L"C:\\S\\A.exe /WND:1 /OP:Lock /PWD:a\"b",
        L"C:\\S\\A.exe /WND:1 /OP:Lock /TYPE:1",
        L"C:\\S\\A.exe /WND:1 /OP:Lock /:x",
    };
    for (const wchar_t* line : lines) {
        AgentRequest request;
        EXPECT_FALSE(ParseAgentCommandLine(line, request)) << line;
    }
}

TEST(AgentCommandLineTest, WithoutPasswordCutsAfterTheSwitch) {
    struct Case {
        const wchar_t* line;
        const wchar_t* shown;
        // clang-format off
    } cases[] = {
        {L"C:\\A.exe /WND:1 /OP:Lock /PWD:secret", L"C:\\A.exe /WND:1 /OP:Lock /PWD:"},
        {L"C:\\A.exe /WND:1 /OP:Lock /PWD:se cret /PWD:x", L"C:\\A.exe /WND:1 /OP:Lock /PWD:"},
        {L"C:\\A.exe /WND:1 /OP:Lock", L"C:\\A.exe /WND:1 /OP:Lock"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(suitecommon::WithoutPassword(c.line), c.shown);
}

}  // namespace
