// The connection manager and the agents with a phone that speaks AT commands: the phone
// simulator on a COM port of the test's own, probed by the connection manager, its
// phonebook and SMS loaded and changed through the agents, and every fault of the phone
// leaving the databases as they were.
#include "support/SuiteFixture.h"
#include "support/TableItems.h"
#include "AgentProgress.h"
#include "support/PhonePort.h"
#include "DateText.h"
#include "PhoneFile.h"
#include "support/TestApp.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using suite_testing::CapturedRun;
using suite_testing::ReadAppValue;
using phone_testing::PhonePort;

const wchar_t* const kIdentity[] = {L"/MAKER:DREXLIN", L"/MODEL:N970", L"/SN:356938035643809"};

class AtAgentTest : public ::testing::Test {
protected:
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    // The simulator on the bundled phone, with fault options after its identity.
    void Plug(std::vector<std::wstring> options = {}) {
        m_file = m_suite.CopyPhone(L"n970.phone");
        options.insert(options.begin(), std::begin(kIdentity), std::end(kIdentity));
        m_port = std::make_unique<PhonePort>(m_file, options);
        ASSERT_TRUE(m_port->Ready());
    }
    CapturedRun Probe() {
        return suite_testing::RunConMgr(L"probe port=" + std::to_wstring(m_port->Number()) + L" \"phone=" + m_file +
                                        L"\"");
    }
    CapturedRun Agent(const wchar_t* agent, const wchar_t* switches) { return m_suite.RunAgent(agent, switches); }
    phonemodel::Phone Phone() const {
        phonemodel::Phone p;
        std::wstring why;
        EXPECT_TRUE(simphone::LoadPhone(m_file, p, why));
        return p;
    }
    std::vector<std::wstring> Phonebook() const { return suite_testing::PhonebookRows(m_suite.Common()); }
    // What the phone's phonebook holds, as the PC rows show it (over AT: no e-mail, no group).
    std::vector<std::wstring> PhoneContacts() const {
        std::vector<std::wstring> rows;
        for (const auto& c : Phone().contacts)
            rows.push_back(phonemodel::TokenOf(c.memory) + (L" " + std::to_wstring(c.index)) + L"|" + c.name + L"|" +
                           c.number + L"||");
        return rows;
    }
    static std::vector<std::wstring> Sorted(std::vector<std::wstring> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    suite_testing::SuiteFolder m_suite;
    std::wstring m_file;
    std::unique_ptr<PhonePort> m_port;
};

TEST_F(AtAgentTest, AProbeConnectsThePhoneAsConnectDoesAndAnEmptyPortDisconnectsIt) {
    Plug();
    CapturedRun run = Probe();
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::wstring port = std::to_wstring(m_port->Number());
    EXPECT_EQ(1u, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number);
    EXPECT_EQ(L"DREXLIN N970", ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Model").text);
    EXPECT_EQ(L"356938035643809", ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"SN").text);
    EXPECT_EQ(static_cast<DWORD>(m_port->Number()), ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Port").number);
    EXPECT_EQ(L"AT phone on COM" + port, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Device").text);
    EXPECT_EQ(1u, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"AtCommands").number);
    EXPECT_EQ(m_file, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"PhoneFile").text);
    EXPECT_EQ(L"N970;356938035643809", ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", port.c_str()).text);

    m_port->Unplug();
    run = Probe();
    EXPECT_EQ(3, run.exitCode) << run.output;
    EXPECT_EQ(0u, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number);
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", port.c_str()).type);
}

TEST_F(AtAgentTest, AProbeTrimsTheModelAndCutsItToWhatTheKeysTake) {
    const std::wstring model(70, L'M');
    Plug({L"/MODEL:  " + model + L"  "});
    CapturedRun run = Probe();
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::wstring port = std::to_wstring(m_port->Number());
    EXPECT_EQ(1u, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number);
    EXPECT_EQ(L"DREXLIN " + model.substr(0, 55), ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Model").text);
    EXPECT_EQ(model.substr(0, 63) + L";356938035643809",
              ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", port.c_str()).text);
}

TEST_F(AtAgentTest, AWatchFindsThePhoneAndLetsItGoWhenItIsUnplugged) {
    Plug();
    const std::wstring port = std::to_wstring(m_port->Number());
    CapturedRun run;
    std::thread watch([&] { run = suite_testing::RunConMgr(L"watch ports=" + port + L",254 every=100 for=6000"); });
    const bool found = testing_support::WaitUntil(
        [] { return ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number == 1; }, 5000);
    m_port->Unplug();
    watch.join();
    ASSERT_TRUE(found) << run.output;
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("found DREXLIN N970")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("is gone")) << run.output;
    EXPECT_EQ(0u, ReadAppValue(HKEY_CURRENT_USER, L"CurrentPhone", L"Online").number);
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), ReadAppValue(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", port.c_str()).type);
}

TEST_F(AtAgentTest, TheAgentsLoadThePhonebookAndTheSmsOverThePort) {
    Plug();
    ASSERT_EQ(0, Probe().exitCode);
    CapturedRun run = Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(Sorted(PhoneContacts()), Sorted(Phonebook()));
    // The groups stay in the phone file.
    EXPECT_EQ(2u, suite_testing::GroupRows(m_suite.Common()).size());

    run = Agent(L"SmsLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    ASSERT_EQ(0, run.exitCode) << run.output;
    auto sms = suite_testing::ReadItems<MsgMdb::CSms, phonemodel::Sms>(m_suite.Common(), suitecommon::kSmsTable);
    ASSERT_EQ(2u, sms.size());
    EXPECT_EQ(L"See you at eight?", sms[0].text);
    EXPECT_EQ(L"+49301234567", sms[0].number);  // a PDU carries dialling digits
    EXPECT_EQ(L"2026-12-21 18:02", phonemodel::FormatDateText(sms[0].date));
    EXPECT_EQ(phonemodel::SmsBox::Sent, sms[1].box);
    EXPECT_EQ(phonemodel::Memory::SM, sms[1].memory);
}

TEST_F(AtAgentTest, ChangesOnThePcReachThePhone) {
    Plug();
    ASSERT_EQ(0, Probe().exitCode);
    ASSERT_EQ(0, Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL").exitCode);
    phonemodel::Contact added{phonemodel::Memory::SM, 5, L"", L"\u0141ucja Nowak", L"+48 22 1234", L""};
    ASSERT_HRESULT_SUCCEEDED(
        (suite_testing::InsertItem<PimMdb::CPhonebook>(m_suite.Common(), suitecommon::kPhonebookTable, added)));
    CapturedRun run = Agent(L"PBWriteObex.exe", L"/WND:0 /OP:Write");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(Sorted(PhoneContacts()), Sorted(Phonebook()));

    run = Agent(L"PBMoveObex.exe", L"/WND:0 /OP:Move /MEM:ME");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(Sorted(PhoneContacts()), Sorted(Phonebook()));
    EXPECT_EQ(4u, Phone().contacts.size());
    for (const auto& c : Phone().contacts) EXPECT_EQ(phonemodel::Memory::ME, c.memory);

    ASSERT_EQ(0, Agent(L"SmsLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL").exitCode);
    phonemodel::Sms outgoing;
    outgoing.index = 9;
    outgoing.box = phonemodel::SmsBox::Outbox;
    outgoing.number = L"+4930555";
    outgoing.text = L"Z\u00FCrich at 10\u20AC?";
    ASSERT_HRESULT_SUCCEEDED(
        (suite_testing::InsertItem<MsgMdb::CSms>(m_suite.Common(), suitecommon::kSmsTable, outgoing)));
    run = Agent(L"SmsSendObex.exe", L"/WND:0 /OP:Send");
    ASSERT_EQ(0, run.exitCode) << run.output;
    const phonemodel::Phone phone = Phone();
    ASSERT_EQ(3u, phone.sms.size());
    EXPECT_EQ(outgoing.text, phone.sms.back().text);
    EXPECT_EQ(phonemodel::SmsBox::Sent, phone.sms.back().box);
    EXPECT_EQ(
        3u, (suite_testing::ReadItems<MsgMdb::CSms, phonemodel::Sms>(m_suite.Common(), suitecommon::kSmsTable).size()));

    run = Agent(L"PBDeleteObex.exe", L"/WND:0 /OP:DeleteAll /TYPE:0");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_TRUE(Phone().contacts.empty());
    EXPECT_TRUE(Phonebook().empty());
}

TEST_F(AtAgentTest, ARefusalEndsTheWorkWithTheErrorNumberAndTheDatabasesUnchanged) {
    Plug();
    ASSERT_EQ(0, Probe().exitCode);
    ASSERT_EQ(0, Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL").exitCode);
    // The SIM card has 250 places: the first row goes in, the second is refused.
    for (int index : {4, 400}) {
        phonemodel::Contact c{phonemodel::Memory::SM, index, L"", L"New " + std::to_wstring(index), L"+4930", L""};
        ASSERT_HRESULT_SUCCEEDED(
            (suite_testing::InsertItem<PimMdb::CPhonebook>(m_suite.Common(), suitecommon::kPhonebookTable, c)));
    }
    const auto pcBefore = Phonebook();
    CapturedRun run = Agent(L"PBWriteObex.exe", L"/WND:0 /OP:Write");
    EXPECT_EQ(suitecommon::kAgentPhonePartlyDone, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("AT+CPBW=400,")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("+CME ERROR: 21")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("1 of 2 records")) << run.output;
    EXPECT_EQ(pcBefore, Phonebook());
}

struct FaultCase {
    const wchar_t* option;
    int exitCode;
};

class AtAgentFault : public AtAgentTest, public testing::WithParamInterface<FaultCase> {};

// The SIM card loads first; the faults meet the read of the phone's own memory (1000 places).
TEST_P(AtAgentFault, LeavesTheDatabasesAsTheyWere) {
    Plug({GetParam().option});
    ASSERT_EQ(0, Probe().exitCode);
    CapturedRun run = Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:SM");
    ASSERT_EQ(0, run.exitCode) << run.output;
    const auto before = Phonebook();
    ASSERT_EQ(1u, before.size());
    run = Agent(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    EXPECT_EQ(GetParam().exitCode, run.exitCode) << run.output;
    if (GetParam().exitCode == suitecommon::kAgentSucceeded) {
        EXPECT_EQ(3u, Phonebook().size());
    } else {
        EXPECT_EQ(before, Phonebook());
        EXPECT_NE(std::string::npos, run.output.find("AT+CPBR=1,1000")) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AtAgentFault,
                         testing::Values(FaultCase{L"/DELAY:1000@CPBR=1,1000", suitecommon::kAgentSucceeded},
                                         FaultCase{L"/DELAY:15000@CPBR=1,1000", suitecommon::kAgentPhoneSilent},
                                         FaultCase{L"/GARBAGE:CPBR=1,1000", suitecommon::kAgentPhoneNonsense},
                                         FaultCase{L"/UNPLUG:CPBR=1,1000", suitecommon::kAgentPhoneSilent}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return phone_testing::FaultName(info.param.option);
                         });

}  // namespace
