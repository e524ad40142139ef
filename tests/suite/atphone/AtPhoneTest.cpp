// The AT client against the phone simulator on a COM port of its own: what it reads is
// what the phone file holds, what it writes lands in the file, and every fault of the
// phone ends in a defined result.
#include "support/AgentTestSupport.h"
#include "AtPhone.h"
#include "SerialPort.h"
#include "support/PhonePort.h"
#include "DateText.h"
#include "PhoneFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace atphone;
using phone_testing::PhonePort;

struct Connected {
    explicit Connected(const std::vector<std::wstring>& options = {})
        : folder(L"AT phone"),
          file(folder.Path() + L"\\phone.phone"),
          copied(CopyFileW(phone_testing::SourceFile(L"tests/suite/phonesim/data/gammu.phone").c_str(), file.c_str(),
                           FALSE)),
          port(file, options),
          channel(serial, phone_testing::TestTiming()),
          phone(channel) {
        DWORD error = 0;
        opened = port.Ready() && serial.Open(port.Number(), error);
    }
    phonemodel::Phone Saved() const {
        phonemodel::Phone p;
        std::wstring why;
        EXPECT_TRUE(simphone::LoadPhone(file, p, why)) << std::string(why.begin(), why.end());
        return p;
    }

    agent_testing::ScratchFolder folder;
    std::wstring file;
    bool copied;
    PhonePort port;
    SerialPort serial;
    AtChannel channel;
    AtPhone phone;
    bool opened = false;
};

std::vector<std::wstring> Contacts(const phonemodel::Phone& p, phonemodel::Memory m) {
    std::vector<std::wstring> rows;
    for (const auto& c : p.contacts)
        if (c.memory == m) rows.push_back(std::to_wstring(c.index) + L"|" + c.name + L"|" + c.number);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::wstring> Rows(const std::vector<PhonebookEntry>& entries) {
    std::vector<std::wstring> rows;
    for (const auto& e : entries) rows.push_back(std::to_wstring(e.index) + L"|" + e.name + L"|" + e.number);
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(AtPhone, ReadsTheIdentityPhonebooksAndMessagesOfThePhoneFile) {
    Connected c({L"/MAKER:DREXLIN", L"/MODEL:N970", L"/SN:356938035643809"});
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(c.phone.Start()) << c.phone.Failure().Describe();
    PhoneIdentity id;
    ASSERT_TRUE(c.phone.Identify(id));
    EXPECT_EQ(L"DREXLIN", id.maker);
    EXPECT_EQ(L"N970", id.model);
    EXPECT_EQ(L"356938035643809", id.serial);

    const phonemodel::Phone file = c.Saved();
    PhonebookRead me, sm;
    ASSERT_TRUE(c.phone.ReadPhonebook("ME", me));
    ASSERT_TRUE(c.phone.ReadPhonebook("SM", sm));
    EXPECT_EQ(Contacts(file, phonemodel::Memory::ME), Rows(me.entries));
    EXPECT_EQ(Contacts(file, phonemodel::Memory::SM), Rows(sm.entries));

    MessagesRead read;
    ASSERT_TRUE(c.phone.ReadMessages("ME", read));
    const std::vector<StoredSms>& messages = read.messages;
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(SmsStatus::ReceivedUnread, messages[0].message.status);
    EXPECT_EQ(L"See you at eight?", messages[0].message.text);
    EXPECT_EQ(L"2026-12-21 18:02", phonemodel::FormatDateText(messages[0].message.date));
    EXPECT_EQ(L"Dzie\u0144 dobry, \u0141ukasz tu.", messages[1].message.text);
    EXPECT_EQ(SmsStatus::StoredUnsent, messages[2].message.status);
    EXPECT_EQ(L"+4940765", messages[2].message.number);
    // Listing marked the unread message read, as the standard has it.
    EXPECT_TRUE(c.Saved().sms[0].read);
}

TEST(AtPhone, WritesAndDeletesEntriesAndMessagesInThePhoneFile) {
    Connected c;
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(c.phone.Start());
    ASSERT_TRUE(c.phone.WritePhonebookEntry("SM", {2, L"+48 22", L"\u0141ucja"}));
    ASSERT_TRUE(c.phone.WritePhonebookEntry("ME", {1, L"+49301111", L"Anna Berg-Keller"}));
    ASSERT_TRUE(c.phone.DeletePhonebookEntry("ME", 2));
    int index = 0;
    ASSERT_TRUE(c.phone.WriteMessage("SM", {SmsStatus::StoredSent, L"+4930", 0, L"Z\u00FCrich \u20AC"}, index));
    EXPECT_EQ(2, index);
    ASSERT_TRUE(c.phone.DeleteMessage("ME", 1));
    ASSERT_TRUE(c.phone.SendMessage({SmsStatus::StoredUnsent, L"+4930", 0, L"hi"}));

    const phonemodel::Phone p = c.Saved();
    EXPECT_EQ((std::vector<std::wstring>{L"1|Anna Berg-Keller|+49301111", L"7|Zo\u00EB \u00D8ster|0301234"}),
              Contacts(p, phonemodel::Memory::ME));
    EXPECT_EQ((std::vector<std::wstring>{L"1|Mailbox|+49 171 3300", L"2|\u0141ucja|+48 22",
                                         L"3|\u0141ukasz Wi\u015Bniewski|+48221234567"}),
              Contacts(p, phonemodel::Memory::SM));
    ASSERT_EQ(4u, p.sms.size());  // one deleted, one written; sending stores nothing
    EXPECT_EQ(L"Z\u00FCrich \u20AC", p.sms.back().text);
    EXPECT_EQ(phonemodel::SmsBox::Sent, p.sms.back().box);
}

TEST(AtPhone, RefusalsCarryTheErrorNumbersOfTheStandards) {
    Connected c;
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(c.phone.Start());
    EXPECT_FALSE(c.phone.WritePhonebookEntry("SM", {251, L"1", L"x"}));
    EXPECT_EQ(AtResult::CmeError, c.phone.Failure().reply.result);
    EXPECT_EQ(21, c.phone.Failure().reply.errorCode);
    SmsMessage m;
    EXPECT_FALSE(c.phone.ReadMessage("ME", 9, m));
    EXPECT_EQ(AtResult::CmsError, c.phone.Failure().reply.result);
    EXPECT_EQ(321, c.phone.Failure().reply.errorCode);
    EXPECT_EQ("AT+CMGR=9 answered +CMS ERROR: 321", c.phone.Failure().Describe());
}

struct FaultCase {
    const wchar_t* option;
    AtResult result;  // of reading the ME phonebook
};

class AtPhoneFault : public testing::TestWithParam<FaultCase> {};

TEST_P(AtPhoneFault, EndsInADefinedResult) {
    Connected c({GetParam().option});
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(c.phone.Start()) << c.phone.Failure().Describe();
    PhonebookRead entries;
    const bool read = c.phone.ReadPhonebook("ME", entries);
    EXPECT_EQ(GetParam().result == AtResult::Ok, read);
    EXPECT_EQ(GetParam().result, read ? AtResult::Ok : c.phone.Failure().reply.result) << c.phone.Failure().Describe();
    if (read) {
        EXPECT_EQ(3u, entries.entries.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AtPhoneFault,
                         testing::Values(FaultCase{L"/DELAY:300@CPBR", AtResult::Ok},
                                         FaultCase{L"/GARBAGE:CPBR", AtResult::Nonsense},
                                         FaultCase{L"/UNPLUG:CPBR=1,", AtResult::PortGone}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return phone_testing::FaultName(info.param.option);
                         });

TEST(AtPhone, APhoneThatFallsSilentIsNoAnswerAfterTheRetries) {
    Connected c({L"/DELAY:3000"});
    ASSERT_TRUE(c.opened);
    AtReply reply = c.channel.Command("AT");
    EXPECT_EQ(AtResult::NoAnswer, reply.result);
}

}  // namespace
