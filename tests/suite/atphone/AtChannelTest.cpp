// The AT channel over recorded conversations: answers taken whole and only once, retries
// that never splice two answers, unsolicited result codes set aside, answers bounded.
#include "AtChannel.h"
#include "support/ReplayLink.h"

#include <gtest/gtest.h>

namespace {

using namespace atphone;
using phone_testing::ReplayLink;

constexpr AtTiming kTiming{3000, 2};

struct ChannelCase {
    const char* name;
    const char* conversation;
    const char* command;
    AtResult result;
    std::vector<std::string> lines;
    std::vector<std::string> unsolicited;
    bool sent;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class AtChannelConversation : public testing::TestWithParam<ChannelCase> {};

TEST_P(AtChannelConversation, GivesTheAnswerOfTheCommand) {
    const ChannelCase& c = GetParam();
    ReplayLink link(c.conversation);
    AtChannel channel(link, kTiming);
    const AtReply reply = channel.Command(c.command, 1024);
    EXPECT_EQ(c.result, reply.result) << DescribeReply(reply);
    EXPECT_EQ(c.lines, reply.lines);
    EXPECT_EQ(c.unsolicited, reply.unsolicited);
    EXPECT_EQ(c.sent, reply.sent);
    EXPECT_EQ("", link.Problems());
}

const ChannelCase kChannelCases[] = {
    {"InformationLinesAndOk",
     R"(
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        < +CPBR: 3,"0301",129,"Ben"
        < OK)",
     "AT+CPBR=1,3",
     AtResult::Ok,
     {"+CPBR: 1,\"+4930\",145,\"Anna\"", "+CPBR: 3,\"0301\",129,\"Ben\""},
     {},
     true},
    {"EchoIsNoLine",
     R"(
        > AT+CGMI
        << AT+CGMI\r
        < DREXLIN
        < OK)",
     "AT+CGMI",
     AtResult::Ok,
     {"DREXLIN"},
     {},
     true},
    {"LinesSplitAcrossReads",
     R"(
        > AT+CGMM
        << \r\nN9
        pause 0
        << 70\r
        pause 10
        << \n\r\nO
        pause 0
        << K\r\n)",
     "AT+CGMM",
     AtResult::Ok,
     {"N970"},
     {},
     true},
    {"NumberedError",
     R"(
        > AT+CPBR=251
        < +CME ERROR: 21)",
     "AT+CPBR=251",
     AtResult::CmeError,
     {},
     {},
     true},
    // A call, a new SMS, the network and a status report come in the middle of an answer.
    {"UnsolicitedCodesSetAside",
     R"(
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        < RING
        < +CLIP: "+4930",145
        < +CMTI: "SM",4
        < +CREG: 1
        < +CDS: 25
        < 0006D60B911326880736F4111011719551401110117195714000
        < +CMT: ,24
        < 07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07
        < +CDS: 6,214,"+4930",145,"26/12/21,18:02:00+04","26/12/21,18:02:05+04",0
        < +CPBR: 3,"0301",129,"Ben"
        < OK)",
     "AT+CPBR=1,3",
     AtResult::Ok,
     {"+CPBR: 1,\"+4930\",145,\"Anna\"", "+CPBR: 3,\"0301\",129,\"Ben\""},
     {"RING", "+CLIP: \"+4930\",145", "+CMTI: \"SM\",4", "+CREG: 1", "+CDS: 25",
      "0006D60B911326880736F4111011719551401110117195714000", "+CMT: ,24",
      "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07",
      "+CDS: 6,214,\"+4930\",145,\"26/12/21,18:02:00+04\",\"26/12/21,18:02:05+04\",0"},
     true},
    // The same code as the command's own information is the answer.
    {"OwnInformationIsNoUnsolicitedCode",
     R"(
        > AT+CREG?
        < +CREG: 0,1
        < OK)",
     "AT+CREG?",
     AtResult::Ok,
     {"+CREG: 0,1"},
     {},
     true},
    {"UnsolicitedCodeBeforeTheAnswer",
     R"(
        > AT+CPBR=?
        < RING
        < +CPBR: (1-250),40,18
        < OK)",
     "AT+CPBR=?",
     AtResult::Ok,
     {"+CPBR: (1-250),40,18"},
     {"RING"},
     true},
    // The phone pauses longer than the limit inside its answer: the tail is drained, "AT"
    // answered, and the command's second answer is taken whole.
    {"RetryAfterAPauseTakesOneWholeAnswer",
     R"(
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        pause 4000
        < +CPBR: 3,"0301",129,"Ben"
        < OK
        > AT
        < OK
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        < +CPBR: 3,"0301",129,"Ben"
        < OK)",
     "AT+CPBR=1,3",
     AtResult::Ok,
     {"+CPBR: 1,\"+4930\",145,\"Anna\"", "+CPBR: 3,\"0301\",129,\"Ben\""},
     {},
     true},
    // The tail comes only after the drain, while "AT" is on its way: its lines and its OK
    // are not taken for the answer of "AT".
    {"TailAfterTheDrainIsNoAnswerToAt",
     R"(
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        pause 7000
        < +CPBR: 3,"0301",129,"Ben"
        < OK
        > AT
        < OK
        > AT+CPBR=1,3
        < +CPBR: 1,"+4930",145,"Anna"
        < +CPBR: 3,"0301",129,"Ben"
        < OK)",
     "AT+CPBR=1,3",
     AtResult::Ok,
     {"+CPBR: 1,\"+4930\",145,\"Anna\"", "+CPBR: 3,\"0301\",129,\"Ben\""},
     {},
     true},
    // An answer that comes only after the limit, while "AT" is on its way, is not taken for
    // the retry's answer: the retry waits for the "OK" of "AT".
    {"LateAnswerIsNotTakenForTheRetry",
     R"(
        > AT+CGMI
        pause 4000
        < DREXLIN
        < OK
        > AT
        < OK
        > AT+CGMI
        < DREXLIN
        < OK)",
     "AT+CGMI",
     AtResult::Ok,
     {"DREXLIN"},
     {},
     true},
    {"SilenceOnEveryTry",
     R"(
        > AT
        > AT)",
     "AT",
     AtResult::NoAnswer,
     {},
     {},
     true},
    {"PortGoneBeforeTheCommandWentOut",
     R"(
        gone
        > AT+CPBW=3,"0301",129,"Ben")",
     "AT+CPBW=3,\"0301\",129,\"Ben\"",
     AtResult::PortGone,
     {},
     {},
     false},
    // The phone took the entry and went away in the middle of its OK: it may hold it.
    {"PortGoneAfterTheCommandWentOut",
     R"(
        > AT+CPBW=3,"0301",129,"Ben"
        << \r\nO
        gone)",
     "AT+CPBW=3,\"0301\",129,\"Ben\"",
     AtResult::PortGone,
     {},
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, AtChannelConversation, testing::ValuesIn(kChannelCases),
                         [](const testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

TEST(AtChannel, NoiseStopsAtTheBoundOfTheAnswer) {
    std::string noise = "#~%?*^NOISE\\r\\n";
    while (noise.size() < 9 * 1024 * 1024) noise += noise;
    ReplayLink link("> AT+CGMI\n<< " + noise);
    AtChannel channel(link, kTiming);
    EXPECT_EQ(AtResult::Nonsense, channel.Command("AT+CGMI").result);
    EXPECT_LT(link.BytesRead(), 256u * 1024);
}

TEST(AtChannel, DataFollowsThePromptAndIsNotTriedAgain) {
    ReplayLink link(R"(
        > AT+CMGW=24,2
        < RING
        << \r\n>\x20
        > 07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07\z
        < +CMGW: 5
        < OK)");
    AtChannel channel(link, kTiming);
    const AtReply reply = channel.CommandWithData(
        "AT+CMGW=24,2", "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07");
    EXPECT_EQ(AtResult::Ok, reply.result);
    EXPECT_EQ(std::vector<std::string>{"+CMGW: 5"}, reply.lines);
    EXPECT_EQ(std::vector<std::string>{"RING"}, reply.unsolicited);
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ("", link.Problems());
}

TEST(AtChannel, NoPromptMeansTheDataNeverWentOut) {
    ReplayLink link("> AT+CMGS=24\npause 5000\n");
    AtChannel channel(link, kTiming);
    const AtReply reply = channel.CommandWithData("AT+CMGS=24", "0011");
    EXPECT_EQ(AtResult::NoAnswer, reply.result);
    EXPECT_FALSE(reply.sent);
    EXPECT_EQ(3000u, link.ElapsedMs());
}

}  // namespace
