// The replay link the channel's tests run on: the phone's bytes come after the sends they
// follow and after their pauses in the link's clock, and every way the host leaves the
// conversation is told.
#include "support/ReplayLink.h"

#include <gtest/gtest.h>

namespace {

using phone_testing::ReplayLink;

TEST(ReplayLink, ThePhoneAnswersAfterTheSendAndItsPauses) {
    ReplayLink link(R"(
        # before any send
        << \r\nRING\r\n
        > AT
        pause 500
        < OK
        > AT+CMGS=1
        << \r\n>\x20
        > 00\z
        pause 0
        gone
        > AT)");
    std::string read;
    ASSERT_TRUE(link.Read(read, 100));
    EXPECT_EQ("\r\nRING\r\n", read);
    read.clear();
    ASSERT_TRUE(link.Read(read, 100));  // nothing before the send: the read waits its time
    EXPECT_EQ("", read);
    ASSERT_TRUE(link.Write("AT\r"));
    ASSERT_TRUE(link.Read(read, 300));
    EXPECT_EQ("", read);
    ASSERT_TRUE(link.Read(read, 300));
    EXPECT_EQ("\r\nOK\r\n", read);
    EXPECT_EQ(100u + 300u + 200u, link.ElapsedMs());
    ASSERT_TRUE(link.Write("AT+CMGS=1\r"));
    link.DropInput();
    read.clear();
    ASSERT_TRUE(link.Read(read, 100));
    EXPECT_EQ("", read);
    ASSERT_TRUE(link.Write(std::string("00\x1A")));
    EXPECT_FALSE(link.Read(read, 100));
    EXPECT_FALSE(link.Write("AT\r"));
    EXPECT_EQ("", link.Problems());
    EXPECT_EQ(14u, link.BytesRead());
}

TEST(ReplayLink, TellsWhereTheHostWentAnotherWay) {
    ReplayLink link(R"(
        > AT
        < OK
        > ATE0
        > AT+CMEE=1
        sleep 3)");
    ASSERT_TRUE(link.Write("ATZ\r"));
    EXPECT_EQ(
        "line 6 is no step: \"sleep 3\"\n"
        "send 1: the conversation has \"AT\\r\", the host sent \"ATZ\\r\"\n"
        "the host never sent \"ATE0\\r\" and the 1 after it",
        link.Problems());
    ReplayLink ended("> AT\n");
    ASSERT_TRUE(ended.Write("AT\r"));
    ASSERT_TRUE(ended.Write("AT\x01\r"));
    EXPECT_EQ("the host sent \"AT\\x01\\r\" after the conversation's end", ended.Problems());
}

}  // namespace
