/*
 * Checks that CLaunchMon and CPhoneNo behave as independent values: copy and assignment carry over
 * the contents, self-assignment keeps them, and later changes to one object do not reach another.
 */
#include <ROVezo/Helpers.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Compares member by member, so a failure names the one that was not carried over.
void ExpectSameMembers(const CLaunchMon& a, const CLaunchMon& b) {
    EXPECT_EQ(a.m_dwValue1, b.m_dwValue1);
    EXPECT_EQ(a.m_bLoaded, b.m_bLoaded);
    EXPECT_EQ(a.m_dwValue2, b.m_dwValue2);
    EXPECT_EQ(a.m_dwValue3, b.m_dwValue3);
    EXPECT_EQ(a.m_dwValue4, b.m_dwValue4);
}

CLaunchMon Launch(DWORD v1, bool loaded, DWORD v2, DWORD v3, DWORD v4) {
    CLaunchMon m;
    m.m_dwValue1 = v1;
    m.m_bLoaded = loaded;
    m.m_dwValue2 = v2;
    m.m_dwValue3 = v3;
    m.m_dwValue4 = v4;
    return m;
}

TEST(CLaunchMonTest, StartsNotLoadedAndAllZero) {
    CLaunchMon m;
    ExpectSameMembers(m, Launch(0, false, 0, 0, 0));
    EXPECT_FALSE(m.IsLoaded());
}

TEST(CLaunchMonTest, AssignmentAndCopyTakeAllFiveMembers) {
    // The second source sets the highest and lowest bits, which would expose a member narrowed or
    // changed on the way.
    const CLaunchMon sources[] = {Launch(1, true, 2, 3, 4), Launch(0xFFFFFFFF, false, 0x80000000, 0, 0x7FFFFFFF)};
    for (const CLaunchMon& source : sources) {
        // The target starts with different values and the opposite flag, so a member that
        // assignment skips cannot match by chance.
        CLaunchMon target = Launch(9, !source.m_bLoaded, 9, 9, 9);
        CLaunchMon& result = (target = source);
        EXPECT_EQ(&result, &target);
        ExpectSameMembers(target, source);
        EXPECT_EQ(target.IsLoaded(), source.m_bLoaded);
        CLaunchMon copy(source);
        ExpectSameMembers(copy, source);

        CLaunchMon& alias = target;
        target = alias;
        ExpectSameMembers(target, source);
    }
}

TEST(CPhoneNoTest, CopiesKeepTheirNumberWhateverTheSourceBecomes) {
    CPhoneNo source(L"+49 170 1234567");
    CPhoneNo copy(source);
    CPhoneNo assigned;
    CPhoneNo& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);

    source = CPhoneNo(L"0800 111");
    // Edits the text in place. CString copies may share one buffer until written to, so this
    // checks that the write separates them: "0800 111" becomes "9800 111" here alone.
    source.m_strNumber.SetAt(0, L'9');
    EXPECT_EQ(std::wstring(copy.m_strNumber), L"+49 170 1234567");
    EXPECT_EQ(std::wstring(assigned.m_strNumber), L"+49 170 1234567");
    EXPECT_EQ(std::wstring(source.m_strNumber), L"9800 111");

    // The same check in the other direction: growing a copy must not touch its sibling.
    copy.m_strNumber += L"8";
    EXPECT_EQ(std::wstring(assigned.m_strNumber), L"+49 170 1234567");
}

TEST(CPhoneNoTest, SelfAssignmentAndNoTextKeepADefinedNumber) {
    CPhoneNo number(L"112");
    CPhoneNo& alias = number;
    number = alias;
    EXPECT_EQ(std::wstring(number.m_strNumber), L"112");
    EXPECT_TRUE(CPhoneNo().m_strNumber.IsEmpty());
    // A null pointer counts as no text and gives an empty number.
    EXPECT_TRUE(CPhoneNo(nullptr).m_strNumber.IsEmpty());
}

}  // namespace
