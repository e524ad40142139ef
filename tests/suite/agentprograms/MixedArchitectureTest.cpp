// The 64-bit build beside the 32-bit one in one 64-bit prefix: each registers the provider
// for the consumers of its own kind, and a 64-bit process reads the databases that the
// 32-bit agent programs wrote.
#include "core/Registry.h"
#include "support/SuiteFixture.h"
#include "support/TestApp.h"
#include "support/Wait.h"

#include <objbase.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 32-bit build's program folder, as Wine sees the Unix path the build was given.
std::wstring Win32Bin() {
    const std::string unixPath = ROVEZO_WIN32_BIN;
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

WORD MachineOf(const std::wstring& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    IMAGE_DOS_HEADER dos{};
    IMAGE_FILE_HEADER header{};
    DWORD signature = 0, read = 0;
    bool ok = ReadFile(h, &dos, sizeof dos, &read, nullptr) && read == sizeof dos &&
              SetFilePointer(h, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
              ReadFile(h, &signature, sizeof signature, &read, nullptr) && signature == IMAGE_NT_SIGNATURE &&
              ReadFile(h, &header, sizeof header, &read, nullptr) && read == sizeof header;
    CloseHandle(h);
    return ok ? header.Machine : 0;
}

// The provider's server path as the consumers of one kind find it (view: KEY_WOW64_32KEY
// or KEY_WOW64_64KEY).
std::wstring ProviderServer(REGSAM view) {
    wchar_t clsid[64] = {};
    StringFromGUID2(CLSID_OrvaneSQLite, clsid, 64);
    const std::wstring key = std::wstring(L"CLSID\\") + clsid + L"\\InprocServer32";
    CString path;
    rovezo::ReadText(rovezo::OpenKey(HKEY_CLASSES_ROOT, key.c_str(), KEY_QUERY_VALUE | view).Get(), nullptr,
                     MAX_PATH * sizeof(wchar_t), path);
    return path.GetString();
}

class MixedArchitectures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MachineOf(Win32Bin() + L"\\OrvaneSQLite.dll"), IMAGE_FILE_MACHINE_I386)
            << "the 32-bit build is not in " << testing::PrintToString(Win32Bin()) << ": build the win32 preset first";
        // As the suite's 32-bit set-up registers its provider: through the 32-bit regsvr32.
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        ASSERT_EQ(testing_support::RunProgram(std::wstring(windows) + L"\\SysWOW64\\regsvr32.exe",
                                              L"/s \"" + Win32Bin() + L"\\OrvaneSQLite.dll\"", 60000),
                  0);
    }
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    suite_testing::SuiteFolder m_suite{Win32Bin() + L"\\Util"};
};

TEST_F(MixedArchitectures, EachBuildRegistersTheProviderForItsOwnConsumers) {
    const std::wstring server32 = ProviderServer(KEY_WOW64_32KEY), server64 = ProviderServer(KEY_WOW64_64KEY);
    EXPECT_EQ(MachineOf(server32), IMAGE_FILE_MACHINE_I386) << testing::PrintToString(server32);
    EXPECT_EQ(MachineOf(server64), IMAGE_FILE_MACHINE_AMD64) << testing::PrintToString(server64);
}

TEST_F(MixedArchitectures, A64BitProcessReadsWhat32BitAgentsWrote) {
    const std::wstring phone = m_suite.CopyPhone(L"n970.phone");
    ASSERT_EQ(suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + phone + L"\"").exitCode, 0);
    ASSERT_EQ(MachineOf(m_suite.Agent(L"PBLoadObex.exe")), IMAGE_FILE_MACHINE_I386);
    for (const wchar_t* agent : {L"PBLoadObex.exe", L"OrgLoadObex.exe"}) {
        suite_testing::CapturedRun run = m_suite.RunAgent(agent, L"/WND:0 /OP:Load /MEM:ALL");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()),
              (std::vector<std::wstring>{L"ME 1|Anna Berg|+49 30 1234567|anna@example.org|Family",
                                         L"ME 2|Jonas Keller|+49 40 7654321|jonas.keller@example.com|Work",
                                         L"SM 1|Mailbox|+49 171 3300||"}));
    EXPECT_EQ(suite_testing::GroupRows(m_suite.Common()),
              (std::vector<std::wstring>{L"1|Family|family.mid", L"2|Work|office.mid"}));
    // Dates, numbers and texts of every organiser kind the phone holds.
    EXPECT_EQ(
        suite_testing::OrganiserRows(m_suite.Common()),
        (std::vector<std::wstring>{L"1|0|Team meeting|2026-12-28 10:00|2026-12-28 11:30|15",
                                   L"2|0|Dentist|2027-01-04 08:30|2027-01-04 09:00|60",
                                   L"3|2|Buy train tickets|2026-12-23 00:00|-|-1", L"4|4|Gate code 4711|B|-|-|-1"}));
}

}  // namespace
