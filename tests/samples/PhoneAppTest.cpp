// The second sample end to end: with a phone connected, it loads the phonebook through
// the agent, prints the names it reads back from the database and ends its loop.
#include "support/CapturedRun.h"
#include "support/SuiteFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PhoneAppTest, LoadsThePhonebookOfTheConnectedPhoneAndEndsItsLoop) {
    suite_testing::SuiteFolder suite;
    const std::wstring phone = suite.CopyPhone(L"n970.phone");
    ASSERT_EQ(suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + phone + L"\"").exitCode, 0);

    // Quoted, as the getting-started page advises: the quotes are not part of the key.
    const suite_testing::CapturedRun run = suite_testing::RunCaptured(
        L"PhoneApp.exe", std::wstring(L"\"") + testing_support::TestApp().RegistryKey() + L"\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"name: Anna Berg", "name: Jonas Keller", "name: Mailbox"})
        EXPECT_NE(run.output.find(name), std::string::npos) << name << "\n" << run.output;
    testing_support::TestApp().DeleteRegistryKeys();
}

}  // namespace
