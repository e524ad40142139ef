// The vocabulary's tokens: each value has one token and reads back from it, and a text
// that is no token is refused without touching the value.
#include "Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace phonemodel;

template <class TValue>
void ExpectEveryTokenReadsBack() {
    std::set<std::wstring> seen;
    for (const auto& t : TokensOf(TValue{})) {
        EXPECT_TRUE(seen.insert(t.text).second) << "twice: " << std::string(t.text, t.text + wcslen(t.text));
        EXPECT_STREQ(TokenOf(t.value), t.text);
        TValue back{};
        ASSERT_TRUE(FromToken(std::wstring(t.text), back));
        EXPECT_EQ(back, t.value);
        back = TValue{};
        ASSERT_TRUE(FromToken(NarrowTokenOf(t.value), back));
        EXPECT_EQ(back, t.value);
    }
}

TEST(Vocabulary, EveryTokenReadsBackAsItsValue) {
    ExpectEveryTokenReadsBack<Memory>();
    ExpectEveryTokenReadsBack<SmsBox>();
    ExpectEveryTokenReadsBack<OrgKind>();
}

TEST(Vocabulary, TextsThatAreNoTokenAreRefused) {
    for (const wchar_t* text : {L"", L"me", L"ALL", L"SM ", L"Inbox", L"to-do"}) {
        Memory memory = Memory::SM;
        SmsBox box = SmsBox::Drafts;
        OrgKind kind = OrgKind::Memo;
        EXPECT_FALSE(FromToken(std::wstring(text), memory));
        EXPECT_FALSE(FromToken(std::wstring(text), box));
        EXPECT_FALSE(FromToken(std::wstring(text), kind));
        EXPECT_EQ(memory, Memory::SM);
        EXPECT_EQ(box, SmsBox::Drafts);
        EXPECT_EQ(kind, OrgKind::Memo);
    }
    EXPECT_STREQ(TokenOf(static_cast<SmsBox>(7)), L"");
}

}  // namespace
