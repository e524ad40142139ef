// The connection manager stand-in writes what the library reads, and writes nothing at
// all for a command line or scenario it cannot take.
#include "support/CapturedRun.h"
#include "support/AgentTestSupport.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using suite_testing::AppKeyExists;
using suite_testing::ReadAppValue;
using suite_testing::RunCaptured;

// Runs ConMgr.exe as a separate process and judges it by its exit code, its printed text and the
// registry values it leaves behind. KeyArgument puts the test application's own registry key in
// front of the arguments, ConMgr starts the process with them, and ReadAppValue or AppKeyExists
// then looks at the result. Separate runs share nothing but the registry, so a test that needs
// earlier state, such as a disconnect, must first run the command that creates it.
std::wstring KeyArgument() { return L"\"/KEY:" + std::wstring(testing_support::TestApp().RegistryKey()) + L"\" "; }

// Callers pass just the command and its arguments. The text is appended unchanged, so an argument
// that holds a space must arrive with its own double quotes.
suite_testing::CapturedRun ConMgr(const std::wstring& arguments) {
    return RunCaptured(L"ConMgr.exe", KeyArgument() + arguments);
}

// The clean-up also runs after a failed ASSERT. Without it, keys written by one test would still
// exist when the refusal tests check that no key was created.
class ConMgrTest : public ::testing::Test {
protected:
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }
};

// Functions named in func are stored as 1 and the other six as 0, so a reader finds a value for a
// function that was not asked for instead of a gap.
TEST_F(ConMgrTest, ConnectWritesTheCurrentPhoneAndItsPhoneFunctions) {
    // The quotes enclose the whole name=value pair, not just the value. That is how "model=DREXLIN
    // N970" stays one argument and is stored with its space.
    auto run = ConMgr(L"connect \"model=DREXLIN N970\" sn=3520001 port=3 \"device=USB modem\" mtp=N970 func=SCHD,MEMO");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const struct {
        const wchar_t* sub;
        const wchar_t* name;
        DWORD type;
        const wchar_t* text;
        DWORD number;
    } cases[] = {
        {L"CurrentPhone", L"Model", REG_SZ, L"DREXLIN N970", 0},
        {L"CurrentPhone", L"MTPModel", REG_SZ, L"N970", 0},
        {L"CurrentPhone", L"SN", REG_SZ, L"3520001", 0},
        {L"CurrentPhone", L"Device", REG_SZ, L"USB modem", 0},
        {L"CurrentPhone", L"Online", REG_DWORD, L"", 1},
        {L"CurrentPhone", L"MTPOnline", REG_DWORD, L"", 1},
        {L"CurrentPhone", L"Port", REG_DWORD, L"", 3},
        {L"PhoneFunc", L"SCHD", REG_DWORD, L"", 1},
        {L"PhoneFunc", L"MEMO", REG_DWORD, L"", 1},
        {L"PhoneFunc", L"ANNI", REG_DWORD, L"", 0},
        {L"PhoneFunc", L"TODO", REG_DWORD, L"", 0},
        {L"PhoneFunc", L"MISCELLANEOUS", REG_DWORD, L"", 0},
        {L"PhoneFunc", L"CHECKDATE", REG_DWORD, L"", 0},
        {L"PhoneFunc", L"NOMYFOLDER", REG_DWORD, L"", 0},
        {L"PhoneFunc", L"SETTING", REG_DWORD, L"", 0},
    };
    // A text row expects number 0 and a number row expects empty text, so one loop can compare all
    // three fields whatever the type.
    for (const auto& c : cases) {
        auto value = ReadAppValue(HKEY_CURRENT_USER, c.sub, c.name);
        EXPECT_EQ(value.type, c.type) << c.name;
        EXPECT_EQ(value.text, c.text) << c.name;
        EXPECT_EQ(value.number, c.number) << c.name;
    }
}

// Disconnect does not delete the values. The numbers go to 0 and the texts become empty strings
// that are still present.
TEST_F(ConMgrTest, DisconnectLeavesAnOfflinePhoneWithoutValues) {
    // This connect gives no device, func or phone, which shows that they may be left out.
    ASSERT_EQ(ConMgr(L"connect model=N970 sn=1 port=3 mtp=N970").exitCode, 0);
    ASSERT_EQ(ConMgr(L"disconnect").exitCode, 0);
    for (const wchar_t* name : {L"Online", L"MTPOnline", L"Port"})
        EXPECT_EQ(ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", name).number, 0u) << name;
    for (const wchar_t* name : {L"Model", L"MTPModel", L"SN", L"Device", L"PhoneFile"}) {
        auto value = ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", name);
        // The type check tells an empty string from a value that is gone, since a missing value
        // reads as REG_NONE, as the detach test below shows.
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << name;
        EXPECT_EQ(value.text, L"") << name;
    }
}

// The value's name is the port in decimal and its text is model and serial joined by a semicolon,
// so port=3 model=N970 sn=SN001 becomes value "3" with "N970;SN001".
TEST_F(ConMgrTest, AttachAndDetachKeepOneValuePerPort) {
    ASSERT_EQ(ConMgr(L"attach port=3 model=N970 sn=SN001").exitCode, 0);
    ASSERT_EQ(ConMgr(L"attach port=12 model=W83 sn=SN002").exitCode, 0);
    auto value = ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", L"3");
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value.text, L"N970;SN001");
    EXPECT_EQ(ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", L"12").text, L"W83;SN002");

    ASSERT_EQ(ConMgr(L"detach port=3").exitCode, 0);
    EXPECT_EQ(ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", L"3").type, static_cast<DWORD>(REG_NONE));
    // Port 12 is read again to show that detaching port 3 removed one value and not the whole
    // Device key.
    EXPECT_EQ(ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", L"12").text, L"W83;SN002");
    // A device that is not there is already detached.
    EXPECT_EQ(ConMgr(L"detach port=7").exitCode, 0);
}

TEST_F(ConMgrTest, HelpListsEveryCommand) {
    auto run = ConMgr(L"help");
    EXPECT_EQ(run.exitCode, 0);
    // The two leading spaces matter: a search for "connect" alone would also succeed inside
    // "disconnect", while "  connect" matches just its own entry in the list.
    for (const char* command : {"connect", "disconnect", "attach", "detach", "wait", "run", "help"})
        EXPECT_NE(run.output.find(std::string("  ") + command), std::string::npos) << command;
}

TEST_F(ConMgrTest, BadCommandLinesAreRefusedAndWriteNothing) {
    // The longest model accepted is 63 characters, so 64 is the first length to be refused.
    const std::wstring longModel(64, L'M');
    // Each message is searched for as a part of the output, so a row may give just the beginning
    // of it. A semicolon in a model is refused because the same character separates model and
    // serial in the stored device value: "A;B;1" could not be split with certainty.
    const struct {
        std::wstring arguments;
        const char* message;
    } cases[] = {
        {L"", "Usage:"},
        {L"beam", "unknown command \"beam\""},
        {L"connect model=N970 port=3", "connect needs sn=<value>"},
        {L"connect model=N970 sn=1 port=256", "port \"256\" is not a number from 0 to 255"},
        {L"connect model=N970 sn=1 port=-1", "port \"-1\" is not a number"},
        {L"connect model=N970 sn=1 port=3 func=SCHD,FLY", "unknown phone function \"FLY\""},
        {L"connect model=" + longModel + L" sn=1 port=3", "model is longer than 63 characters"},
        {L"connect model=N970 sn=1 port=3 colour=red", "connect does not take \"colour=red\""},
        {L"connect model=N970 sn=1 sn=2 port=3", "sn is given twice"},
        {L"connect model=N970 sn=1 port=3 phone=NoSuchPhone.phone", "phone file: cannot open"},
        {L"attach port=3 model=A;B sn=1", "model may not hold \";\""},
        {L"detach", "detach needs port=<value>"},
        {L"wait 60001", "wait needs a number of milliseconds"},
        {L"run", "run needs one scenario file"},
        {L"run NoSuchScenario.txt", "cannot open"},
    };
    // TearDown does not run between rows, so a key created by one bad command line would make the
    // rows after it fail too. Look at the first failing row first.
    for (const auto& c : cases) {
        auto run = ConMgr(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(AppKeyExists(HKEY_CURRENT_USER, L"CurrentPhone"));
        EXPECT_FALSE(AppKeyExists(HKEY_CURRENT_USER, L"PhoneFunc"));
        EXPECT_FALSE(AppKeyExists(HKEY_LOCAL_MACHINE, L"ConMgr\\Device"));
    }
}

// Four of the five scenarios begin with a valid attach, yet no Device key may appear. The whole
// scenario, including a phone file it names, therefore has to be checked before its first step is
// carried out.
TEST_F(ConMgrTest, ADamagedScenarioWritesNoneOfItsGoodSteps) {
    agent_testing::ScratchFolder folder(L"ConMgrScenario");
    const std::wstring scenario = folder.Path() + L"\\scenario.txt";
    const std::wstring phone = folder.Path() + L"\\broken.phone";
    ASSERT_TRUE(suite_testing::WriteFileBytes(phone, "contact|ME|1||Anna|123|\ncontact|XX|2||Ben|456|\n"));
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"attach port=3 model=N970 sn=1\nconnect model=N970 sn=1 port=3\nconnect \"model=N970 sn=1\n",
         "line 3: a double quote is not closed"},
        {"attach port=3 model=N970 sn=1\n# comment\nfly away\n", "line 3: unknown command \"fly\""},
        {"attach port=3 model=N970 sn=1\nconnect model=N970 sn=1 port=3 phone=broken.phone\n",
         "broken.phone, line 2: unknown memory \"XX\""},
        {"# nothing but a comment\n\n", "holds no steps"},
        {"attach port=3 model=N970 sn=1\n\xff\xfe\n", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(suite_testing::WriteFileBytes(scenario, c.text));
        auto run = ConMgr(L"run \"" + scenario + L"\"");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(AppKeyExists(HKEY_CURRENT_USER, L"CurrentPhone"));
        EXPECT_FALSE(AppKeyExists(HKEY_LOCAL_MACHINE, L"ConMgr\\Device"));
    }
}

TEST_F(ConMgrTest, AScenarioTakesItsPhoneFileFromItsOwnFolder) {
    // The folder name holds a space on purpose, so the run works only if the quoted path stays one
    // argument.
    agent_testing::ScratchFolder folder(L"ConMgr Scenario");
    const std::wstring scenario = folder.Path() + L"\\scenario.txt";
    ASSERT_TRUE(suite_testing::WriteFileBytes(folder.Path() + L"\\mine.phone", "contact|ME|1||Anna|123|\n"));
    ASSERT_TRUE(suite_testing::WriteFileBytes(
        scenario, "attach port=4 model=N970 sn=7\nconnect \"model=DREXLIN N970\" sn=7 port=4 phone=mine.phone\n"));
    auto run = ConMgr(L"run \"" + scenario + L"\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The scenario says just mine.phone, but the registry gets the full path, so whoever reads it
    // does not depend on a current folder.
    EXPECT_EQ(ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"PhoneFile").text, folder.Path() + L"\\mine.phone");
    EXPECT_EQ(ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number, 1u);
    // The text comes from the attach step, which said N970. The longer model name given to connect
    // does not replace it.
    EXPECT_EQ(ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", L"4").text, L"N970;7");
}

}  // namespace
