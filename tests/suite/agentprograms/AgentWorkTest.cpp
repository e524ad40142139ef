// The agent programs' operations: what each leaves on the simulated phone and in the
// PC-side tables, read through the table classes.
#include "support/SuiteFixture.h"
#include "support/TableItems.h"
#include "core/Handle.h"
#include "RecordMapping.h"
#include "SuiteDatabases.h"
#include "DateText.h"
#include "PhoneFile.h"
#include "TextFile.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using suite_testing::CapturedRun;
using suite_testing::InsertItem;
using suite_testing::ReadItems;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string PhoneText(const std::wstring& phone) {
    std::vector<std::wstring> lines;
    std::wstring error;
    std::string text;
    if (simphone::ReadUtf8Lines(phone, lines, error))
        for (const auto& l : lines) text += Narrow(l) + "\n";
    return text;
}

// Deletes the PC row with the index.
template <class TTable, class TItem>
HRESULT DeleteItem(const std::wstring& common, const suitecommon::SuiteTable& definition, int index) {
    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    suitecommon::CSuiteDatabase db;
    TTable table;
    HRESULT hr = db.Open(suitecommon::DatabaseFile(common.c_str(), definition.database));
    if (SUCCEEDED(hr)) hr = db.OpenTable(table, definition);
    for (hr = SUCCEEDED(hr) ? table.MoveFirst() : hr; hr == S_OK; hr = table.MoveNext()) {
        TItem item;
        agentprograms::FromRow(table, item);
        if (item.index == index) return table.Delete();
    }
    return E_FAIL;
}

class AgentWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_phone = m_suite.CopyPhone(L"n970.phone");
        ASSERT_EQ(suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + m_phone + L"\"").exitCode, 0);
    }
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    void Run(const wchar_t* agent, const wchar_t* switches) {
        CapturedRun run = m_suite.RunAgent(agent, switches);
        ASSERT_EQ(run.exitCode, 0) << Narrow(switches) << "\n" << run.output;
    }

    suite_testing::SuiteFolder m_suite;
    std::wstring m_phone;
};

TEST_F(AgentWorkTest, PhonebookOperationsChangeThePhoneAndThePc) {
    const struct {
        const wchar_t* agent;
        const wchar_t* switches;
        std::vector<std::wstring> phonebook;
        const char* phoneFileHolds;  // a line the phone file holds afterwards, or null
        const char* phoneFileLacks;  // a text it no longer holds, or null
    } steps[] = {
        {L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:SM", {L"SM 1|Mailbox|+49 171 3300||"}, nullptr, nullptr},
        {L"PBLoadObex.exe",
         L"/WND:0 /OP:Load /MEM:ALL",
         {L"ME 1|Anna Berg|+49 30 1234567|anna@example.org|Family",
          L"ME 2|Jonas Keller|+49 40 7654321|jonas.keller@example.com|Work", L"SM 1|Mailbox|+49 171 3300||"},
         nullptr,
         nullptr},
        {L"PBMoveObex.exe",
         L"/WND:0 /OP:Move /MEM:SM",
         {L"SM 2|Anna Berg|+49 30 1234567|anna@example.org|Family",
          L"SM 3|Jonas Keller|+49 40 7654321|jonas.keller@example.com|Work", L"SM 1|Mailbox|+49 171 3300||"},
         "contact|SM|2|Family|Anna Berg|",
         "contact|ME|"},
        {L"PrivLockObex.exe",
         L"/WND:0 /OP:Lock /PWD:secret",
         {L"SM 2|Anna Berg|+49 30 1234567|anna@example.org|Family",
          L"SM 3|Jonas Keller|+49 40 7654321|jonas.keller@example.com|Work", L"SM 1|Mailbox|+49 171 3300||"},
         "private|locked",
         "secret"},
        {L"PBDeleteObex.exe", L"/WND:0 /OP:DeleteAll /TYPE:0", {}, "private|locked", "contact|"},
    };
    for (const auto& s : steps) {
        Run(s.agent, s.switches);
        EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()), s.phonebook) << Narrow(s.switches);
        const std::string text = PhoneText(m_phone);
        if (s.phoneFileHolds) {
            EXPECT_NE(text.find(s.phoneFileHolds), std::string::npos) << text;
        }
        if (s.phoneFileLacks) {
            EXPECT_EQ(text.find(s.phoneFileLacks), std::string::npos) << text;
        }
    }
}

TEST_F(AgentWorkTest, WriteAndDeleteCarryThePcChangesToThePhone) {
    Run(L"PBLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    phonemodel::Contact added;
    added.index = 9;
    added.name = L"Nina Roth";
    added.number = L"+49 89 555";
    ASSERT_HRESULT_SUCCEEDED((InsertItem<PimMdb::CPhonebook>(m_suite.Common(), suitecommon::kPhonebookTable, added)));
    Run(L"PBWriteObex.exe", L"/WND:0 /OP:Write");
    EXPECT_NE(PhoneText(m_phone).find("contact|ME|9||Nina Roth|+49 89 555|"), std::string::npos) << PhoneText(m_phone);

    Run(L"OrgLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    ASSERT_HRESULT_SUCCEEDED(
        (DeleteItem<PimMdb::COrganiser, phonemodel::OrgEntry>(m_suite.Common(), suitecommon::kOrganiserTable, 2)));
    Run(L"OrgDeleteObex.exe", L"/WND:0 /OP:Delete");
    const std::string text = PhoneText(m_phone);
    EXPECT_EQ(text.find("|Dentist|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Team meeting|"), std::string::npos) << text;
}

TEST_F(AgentWorkTest, MessagesAndProfilesLoadSendAndMarkRead) {
    Run(L"SmsLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    auto sms = ReadItems<MsgMdb::CSms, phonemodel::Sms>(m_suite.Common(), suitecommon::kSmsTable);
    ASSERT_EQ(sms.size(), 2u);
    EXPECT_EQ(sms[0].text, L"See you at eight?");
    EXPECT_FALSE(sms[0].read);
    EXPECT_EQ(sms[1].memory, phonemodel::Memory::SM);
    EXPECT_EQ(sms[1].box, phonemodel::SmsBox::Sent);

    phonemodel::Sms outgoing;
    outgoing.index = 50;
    outgoing.box = phonemodel::SmsBox::Outbox;
    outgoing.number = L"+49 30 999";
    outgoing.text = L"On my way";
    ASSERT_HRESULT_SUCCEEDED((InsertItem<MsgMdb::CSms>(m_suite.Common(), suitecommon::kSmsTable, outgoing)));
    Run(L"SmsSendObex.exe", L"/WND:0 /OP:Send");
    Run(L"SetReadObex.exe", L"/WND:0 /OP:SetRead");
    sms = ReadItems<MsgMdb::CSms, phonemodel::Sms>(m_suite.Common(), suitecommon::kSmsTable);
    ASSERT_EQ(sms.size(), 3u);
    EXPECT_EQ(sms[2].box, phonemodel::SmsBox::Sent);
    EXPECT_EQ(sms[2].index, 2);
    EXPECT_EQ(sms[2].text, L"On my way");
    for (const auto& m : sms) EXPECT_TRUE(m.read) << Narrow(m.text);
    EXPECT_NE(PhoneText(m_phone).find("sms|ME|1|inbox|1|"), std::string::npos) << PhoneText(m_phone);

    Run(L"MmsLoadObex.exe", L"/WND:0 /OP:Load /MEM:SM");
    EXPECT_TRUE((ReadItems<MsgMdb::CMms, phonemodel::Mms>(m_suite.Common(), suitecommon::kMmsTable).empty()));
    Run(L"MmsLoadObex.exe", L"/WND:0 /OP:Load /MEM:ME");
    auto mms = ReadItems<MsgMdb::CMms, phonemodel::Mms>(m_suite.Common(), suitecommon::kMmsTable);
    ASSERT_EQ(mms.size(), 1u);
    EXPECT_EQ(mms[0].subject, L"Holiday photo");
    EXPECT_EQ(phonemodel::FormatDateText(mms[0].date), L"2026-12-19 14:40");

    Run(L"ProfileLoadObex.exe", L"/WND:0 /OP:Load /MEM:ALL");
    auto profiles = ReadItems<SetMdb::CProfile, phonemodel::Profile>(m_suite.Common(), suitecommon::kProfileTable);
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[1].name, L"Meeting");
    EXPECT_TRUE(profiles[1].vibrate);
    EXPECT_EQ(profiles[0].volume, 5);
}

}  // namespace
