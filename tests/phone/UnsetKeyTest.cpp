// The process-wide objects made before the application set its registry key: a debug
// trace names the mistake, and the object keeps the key path without the application's
// part for the rest of the process.
#include <ROVezo/ROVezo.h>
#include <gtest/gtest.h>

#include "support/DebugOutput.h"
#include "support/RawRegistry.h"
#include "support/TestApp.h"
#include "support/Wait.h"

#include <string>

namespace {

// Both objects in one test: each is made once per process.
TEST(UnsetRegistryKeyTest, FirstCallsBeforeTheKeyTraceTheMistakeAndBindWithoutTheApplicationsPart) {
    testing_support::CTestApp& app = testing_support::TestApp();
    const std::wstring key = app.RegistryKey();
    testing_support::DebugOutputMonitor monitor;
    app.SetRegistryKey(nullptr);
    const std::string phoneTrace = monitor.TraceOf([] { CurrentPhone(); });
    const std::string deviceTrace = monitor.TraceOf([] { DeviceMonitor(); });
    app.SetRegistryKey(key.c_str());

    EXPECT_NE(phoneTrace.find("CurrentPhone() was called before the application set its registry key"),
              std::string::npos)
        << phoneTrace;
    EXPECT_NE(phoneTrace.find("\"Software\\CurrentPhone\""), std::string::npos) << phoneTrace;
    EXPECT_NE(deviceTrace.find("DeviceMonitor() was called before the application set its registry key"),
              std::string::npos)
        << deviceTrace;
    EXPECT_NE(deviceTrace.find("\"Software\\ConMgr\\Device\""), std::string::npos) << deviceTrace;
    // Setting the key later changes nothing and traces nothing.
    EXPECT_EQ(monitor.TraceOf([] {
        CurrentPhone();
        DeviceMonitor();
    }),
              "");

    ASSERT_TRUE(raw_registry::WriteText(HKEY_CURRENT_USER, L"Software\\CurrentPhone", L"Model", L"N970"));
    EXPECT_TRUE(testing_support::WaitUntil([] { return CurrentPhone().GetModel() == L"N970"; }, 10000))
        << "the current phone reads " << testing::PrintToString(std::wstring(CurrentPhone().GetModel()));
    raw_registry::DeleteKeyTree(HKEY_CURRENT_USER, L"Software\\CurrentPhone");
    raw_registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, L"Software\\ConMgr");
}

}  // namespace
