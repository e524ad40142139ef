// What holds for each restriction class alike. The organiser runs here with no current
// phone, so its model rule never applies.
#include <gtest/gtest.h>

#include "Described.h"
#include "RestrictRegistry.h"

namespace {

using namespace restrict_tests;

// Each of these four structs gives the typed tests a class and its description. The phonebook
// appears twice because its two storages have separate keys.
struct PhoneMemory {
    using Class = CRestrictPhonebook;
    static Described<Class> Describe() { return Phonebook(MOBILE_ME, L"ME"); }
};
struct SimCard {
    using Class = CRestrictPhonebook;
    static Described<Class> Describe() { return Phonebook(MOBILE_SM, L"SM"); }
};
struct OrganiserLimits {
    using Class = CRestrictOrganiser;
    static Described<Class> Describe() { return Organiser(); }
};
struct ProfileLimits {
    using Class = CRestrictProfile;
    static Described<Class> Describe() { return Profile(); }
};

// Supplies readable suffixes for the test names. The last return catches whatever was not matched,
// so a type added to the list needs its own line above it or it is reported as Profile.
struct Names {
    template <class D>
    static std::string GetName(int) {
        if (std::is_same<D, PhoneMemory>::value) return "PhonebookME";
        if (std::is_same<D, SimCard>::value) return "PhonebookSM";
        if (std::is_same<D, OrganiserLimits>::value) return "Organiser";
        return "Profile";
    }
};

template <class D>
class EveryRestrictionTest : public testing::Test {};
using Classes = testing::Types<PhoneMemory, SimCard, OrganiserLimits, ProfileLimits>;
TYPED_TEST_SUITE(EveryRestrictionTest, Classes, Names);

TYPED_TEST(EveryRestrictionTest, StartsAtItsDefaultsWithoutTouchingTheRegistry) {
    const auto c = TypeParam::Describe();
    typename TypeParam::Class fresh;
    for (const auto& m : c.members)
        EXPECT_EQ(fresh.*m.member, m.defaultValue) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
    // Constructing an object must not create the key. The check presumes that the key is absent
    // when the test begins.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, c.key));
}

TYPED_TEST(EveryRestrictionTest, CopiesTakeEveryMember) {
    using T = typename TypeParam::Class;
    const auto c = TypeParam::Describe();
    // Gives -500, -499 and so on in declared order; no default is negative, so a member left
    // uncopied shows.
    const T source = c.Marked(-500);
    T copy(source);
    c.ExpectMembers(copy, source);
    T assigned;
    T& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);
    c.ExpectMembers(assigned, source);
    T& alias = assigned;
    // Going through the reference makes this a self-assignment, which must leave the values
    // intact.
    assigned = alias;
    c.ExpectMembers(assigned, source);
}

// Store writes each member as a 4-byte REG_DWORD under its name and nothing else, and
// a fresh object loads them all back.
TYPED_TEST(EveryRestrictionTest, RoundTripsThroughItsKey) {
    using T = typename TypeParam::Class;
    const auto c = TypeParam::Describe();
    T stored = c.Marked(3000);
    // Stored as a DWORD, -7 becomes 0xFFFFFFF9 and must come back as -7.
    stored.*c.members.back().member = -7;  // negative numbers keep their bits
    c.store(stored);
    for (const auto& m : c.members) {
        auto raw = ReadValue(HKEY_CURRENT_USER, c.key, m.valueName);
        ASSERT_TRUE(raw.has_value()) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
        EXPECT_TRUE(*raw == Dword(static_cast<DWORD>(stored.*m.member)));
    }
    // Each member's value was found above, so an equal count proves that the key holds no others.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, c.key).size(), c.members.size());
    T loaded;
    EXPECT_TRUE(c.load(loaded));
    c.ExpectMembers(loaded, stored);
}

// A key that lacks the value at one position of the reading order: the values before it
// are loaded, that member and the ones after it keep what they held.
TYPED_TEST(EveryRestrictionTest, LoadStopsAtEachMissingValueInReadingOrder) {
    using T = typename TypeParam::Class;
    const auto c = TypeParam::Describe();
    // The two ranges, from 2000 and from 1000, do not overlap, so each member's value tells
    // whether it was loaded or kept.
    const T registry = c.Marked(2000);
    const T before = c.Marked(1000);
    for (size_t missing = 0; missing < c.readingOrder.size(); ++missing) {
        const std::wstring& gap = c.readingOrder[missing];
        SCOPED_TRACE(std::string(gap.begin(), gap.end()) + " missing");
        // The previous pass wrote the value that is now to be missing, so each pass starts from an
        // empty key.
        DeleteKeyTree(HKEY_CURRENT_USER, c.key);
        for (const std::wstring& name : c.readingOrder)
            if (name != gap)
                WriteNumber(HKEY_CURRENT_USER, c.key, name.c_str(), static_cast<DWORD>(registry.*c.ByName(name)));
        T object = before;
        EXPECT_FALSE(c.load(object));
        // Follows reading order, not declared order. Without Max Anr at position 9 of the
        // phonebook, Used Anr at position 10 keeps its old 1009, although the key holds 2009 for
        // it.
        for (size_t i = 0; i < c.readingOrder.size(); ++i) {
            int T::*member = c.ByName(c.readingOrder[i]);
            EXPECT_EQ(object.*member, (i < missing ? registry : before).*member)
                << std::string(c.readingOrder[i].begin(), c.readingOrder[i].end());
        }
    }
}

TYPED_TEST(EveryRestrictionTest, AMissingKeyChangesNothingAndIsNotCreated) {
    using T = typename TypeParam::Class;
    const auto c = TypeParam::Describe();
    const T before = c.Marked(1000);
    T object = before;
    // Load reports false for a missing key just as for a missing value, and the object keeps its
    // marked values rather than returning to the defaults.
    EXPECT_FALSE(c.load(object));
    c.ExpectMembers(object, before);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, c.key));
}

}  // namespace
