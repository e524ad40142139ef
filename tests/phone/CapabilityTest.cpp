// The capability getters and SupportOrganiser for model texts and phone function values.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "PhoneProbe.h"
#include "PhoneRegistry.h"

namespace {

using namespace phone_test;

// The capabilities that hold, by short name; every other one is false (or 1 e-mail
// field, 0 postal addresses).
std::set<std::string> Holding() {
    // Asks every getter once and keeps the names of those that answer true, so that a table row
    // lists only what holds and an unexpected capability fails as surely as a missing one.
    const CCurrentPhone& phone = CurrentPhone();
    bool kind[5] = {};
    const bool anyKind = phone.SupportOrganiser(&kind[0], &kind[1], &kind[2], &kind[3], &kind[4]);
    // Two entries appear in no row and so fail any case in which they hold: "email?" for a count
    // other than 1 or 3, and "no-kind-but-any" for SupportOrganiser answering true without setting
    // a kind.
    const std::pair<const char*, bool> all[] = {
        {"dyn", phone.PboUseDynamicFields()},
        {"url", phone.PboUseUrl()},
        {"pbo-anni", phone.PboUseAnniversary()},
        {"email3", phone.GetEmailCount() == 3},
        {"email?", phone.GetEmailCount() != 1 && phone.GetEmailCount() != 3},
        {"postal", phone.GetPostalCount() != 0},
        {"sched", kind[0]},
        {"anni", kind[1]},
        {"todo", kind[2]},
        {"misc", kind[3]},
        {"memo", kind[4]},
        {"no-kind-but-any", anyKind && !(kind[0] || kind[1] || kind[2] || kind[3] || kind[4])},
        {"ext", phone.OrgUseExtendedCalendar()},
        {"temp", phone.OrgUseTempIndex()},
        {"each", phone.OrgUseEachIndex()},
        {"tone", phone.OrgUseAlarmTone()},
        {"repeat", phone.OrgUseRepeatValue()},
        {"expiry", phone.OrgUseExpiryCombo()},
        {"week", phone.OrgAlarmUseWeekUnit()},
        {"check", phone.OrgTaskUseCheckDate()},
        {"alarm", phone.OrgTaskUseAlarm()},
        {"sms", phone.SmsDraftsSaveNumber()},
        {"date", phone.OrgMemoUseDate()},
        {"edit", phone.OrgMemoDateEditable()},
        {"zero", phone.ProfileAddedAtZero()},
    };
    std::set<std::string> holding;
    for (const auto& [name, value] : all)
        if (value) holding.insert(name);
    return holding;
}

// Splits at white space into a set, so the order of the names in a row does not matter.
std::set<std::string> Names(const char* list) {
    std::istringstream in(list);
    std::set<std::string> names;
    for (std::string name; in >> name;) names.insert(name);
    return names;
}

// A set iterates in sorted order, so equal sets give equal text, and a failed comparison prints
// both lists in readable form.
std::string Joined(const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
}

// Five organiser kinds and CHECKDATE, which is no kind but drives "check". With all six set, the
// K13 row still shows neither memo nor check, while the empty model shows both.
const std::map<std::wstring, DWORD> kAllKinds = {{L"SCHD", 1},          {L"ANNI", 1}, {L"TODO", 1},
                                                 {L"MISCELLANEOUS", 1}, {L"MEMO", 1}, {L"CHECKDATE", 1}};

struct CapabilityCase {
    const wchar_t* model;
    std::map<std::wstring, DWORD> phoneFunc;
    const char* holding;
};

// Rows run in order, each on a new snapshot; a row after another family shows that
// nothing of the earlier snapshot stays.
const CapabilityCase kCases[] = {
    // Velmor 2.5G: fixed organiser kinds, the phone function key is not read.
    {L"K13", kAllKinds, "dyn sched anni todo misc alarm week"},
    {L"M26", {{L"MEMO", 1}}, "sched anni todo misc temp week"},
    {L"K91", kAllKinds, "dyn sched anni todo misc temp alarm week"},
    {L"V74", {}, "sched anni todo misc temp alarm week"},
    {L"H63", {}, "dyn sched anni todo misc temp alarm week"},
    {L"M83", {}, "dyn sched anni todo misc temp week"},
    // Velmor 3G: kinds from the key; N970 holds N97.
    {L"N970", {{L"SCHD", 1}, {L"MEMO", 1}}, "dyn url sched memo each week sms"},
    {L"N970", {}, "dyn url each week sms"},
    {L"NG72", {{L"ANNI", 7}, {L"TODO", 0}, {L"CHECKDATE", 1}}, "anni check each week sms"},
    // Trisk 3G.
    {L"N28", {}, "url each date expiry sms"},
    {L"W83", {{L"TODO", 1}}, "url todo each date ext tone repeat week sms"},
    {L"N210j", {}, "email3 url each date edit zero sms"},
    {L"N32", {}, "url each date zero sms"},
    {L"N930j", {}, "email3 url each date ext tone repeat week sms"},
    {L"N93", {}, "url each date sms"},
    // Trisk 2.5G.
    {L"X100", {}, "each tone week zero sms"},
    {L"V582", {{L"MISCELLANEOUS", 1}}, "misc each week zero sms"},
    {L"K736", {}, "each week zero sms"},
    {L"L638j", {}, "email3 each week zero sms"},
    {L"L146j", {}, "email3 each tone week zero sms"},
    {L"N97", {}, "dyn url each tone week zero sms"},
    // The schedule alone, whatever the members hold.
    {L"M583", {{L"ANNI", 1}, {L"TODO", 1}}, "sched each tone week zero sms"},
    {L"M583", {}, "sched each tone week zero sms"},
    // No phone: collected like a model outside every list.
    {L"", kAllKinds, "sched anni todo misc memo check each week sms"},
    {L"", {}, "each week sms"},
    // Two families: Velmor 2.5G rules the organiser, Trisk 3G adds the URL.
    {L"K13 W83", {}, "dyn url sched anni todo misc alarm week"},
    {L"N21 N56", {}, "url each date ext tone repeat week zero sms"},
};

TEST(CapabilityTest, GettersForEachModelAndPhoneFunctionKey) {
    for (const CapabilityCase& c : kCases) {
        SCOPED_TRACE("model '" + Narrow(c.model) + "'");
        // The key has to be filled before the model connects, because the snapshot takes its
        // numbers at that moment and does not look again.
        SetPhoneFunc(c.phoneFunc);
        ASSERT_TRUE(ConnectModel(c.model));
        EXPECT_EQ(Joined(Holding()), Joined(Names(c.holding)));
    }
}

TEST(CapabilityTest, MissingPhoneFunctionKeyIsCreatedAndGivesNoKinds) {
    // The key has to be missing when the model connects, so that finding it afterwards proves that
    // the collection made it.
    DeleteKeyTree(HKEY_CURRENT_USER, PhoneFuncKey());
    ASSERT_TRUE(ConnectModel(L"W83"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, PhoneFuncKey()));
    // The created key is empty, so no kind holds. All pointers may be null when only the overall
    // answer is wanted.
    EXPECT_FALSE(CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr));

    // Deleted while the object lives: the next collection creates it again, and what is
    // written into that key counts at the collection after.
    WriteNumber(HKEY_CURRENT_USER, PhoneFuncKey(), L"SCHD", 1);
    ASSERT_TRUE(ConnectModel(L"N970"));
    EXPECT_TRUE(CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr));
    // SCHD is still 1 in the key deleted here. The false answer after the next connection shows
    // that the number was not carried over.
    DeleteKeyTree(HKEY_CURRENT_USER, PhoneFuncKey());
    ASSERT_TRUE(ConnectModel(L"W83"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, PhoneFuncKey()));
    EXPECT_FALSE(CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr));
    // Goes into the key the collection has just created. That MEMO counts after the next
    // connection shows that the object reads this new key and not the deleted one.
    WriteNumber(HKEY_CURRENT_USER, PhoneFuncKey(), L"MEMO", 1);
    ASSERT_TRUE(ConnectModel(L"N970"));
    bool memo = false;
    EXPECT_TRUE(CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, &memo));
    EXPECT_TRUE(memo);
}

TEST(CapabilityTest, SupportOrganiserAnswersWithAnyPointersNull) {
    SetPhoneFunc({{L"MEMO", 1}});
    ASSERT_TRUE(ConnectModel(L"N970"));
    const CCurrentPhone& phone = CurrentPhone();
    EXPECT_TRUE(phone.SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr));
    // Each variable starts as the opposite of what is expected, so the checks pass only if the
    // call really writes both true and false.
    bool schedule = true, memo = false;
    EXPECT_TRUE(phone.SupportOrganiser(&schedule, nullptr, nullptr, nullptr, &memo));
    EXPECT_FALSE(schedule);
    EXPECT_TRUE(memo);

    // An empty map leaves no flag set. The reference taken above stays usable across the new
    // connection, since CurrentPhone() is a single object that only takes a new snapshot.
    SetPhoneFunc({});
    ASSERT_TRUE(ConnectModel(L"N970"));
    // All five start true and must come back false: the kinds are written even when the call
    // itself answers false.
    bool kinds[5] = {true, true, true, true, true};
    EXPECT_FALSE(phone.SupportOrganiser(&kinds[0], &kinds[1], &kinds[2], &kinds[3], &kinds[4]));
    for (bool k : kinds) EXPECT_FALSE(k);
}

TEST(CapabilityTest, PhoneFunctionKeyCountsOnlyAtTheNextSnapshot) {
    SetPhoneFunc({});
    ASSERT_TRUE(ConnectModel(L"N970"));
    const CCurrentPhone& phone = CurrentPhone();
    // Written after the snapshot was taken, so the next question must still answer false.
    WriteNumber(HKEY_CURRENT_USER, PhoneFuncKey(), L"SCHD", 1);
    bool schedule = false;
    EXPECT_FALSE(phone.SupportOrganiser(&schedule, nullptr, nullptr, nullptr, nullptr));
    // Connecting the same model again is enough for a new snapshot, which then finds SCHD.
    ASSERT_TRUE(ConnectModel(L"N970"));
    EXPECT_TRUE(phone.SupportOrganiser(&schedule, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(schedule);
}

}  // namespace
