// The checks that hold for each restriction class alike. A class is described as the
// limits are documented: its members in declared order with value names and defaults,
// and separately the order in which the values are read and written.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RestrictRegistry.h"

namespace restrict_tests {

template <class T>
struct Member {
    int T::*member;
    const wchar_t* valueName;
    int defaultValue;
};

template <class T>
struct ClassUnderTest {
    std::vector<Member<T>> members;         // declared order
    std::vector<std::wstring> readingOrder;  // value names
    std::wstring key;
    std::function<bool(T&)> load;
    std::function<void(T&)> store;

    const Member<T>& ByName(const std::wstring& name) const {
        for (const Member<T>& m : members)
            if (name == m.valueName) return m;
        ADD_FAILURE() << "no member for value " << std::string(name.begin(), name.end());
        return members.front();
    }
};

// Distinct values, far from every default, so that any member that changes shows.
template <class T>
T Marked(const ClassUnderTest<T>& c, int base) {
    T object;
    for (size_t i = 0; i < c.members.size(); ++i) object.*c.members[i].member = base + static_cast<int>(i);
    return object;
}

template <class T>
void ExpectMembers(const ClassUnderTest<T>& c, const T& actual, const T& expected) {
    for (const Member<T>& m : c.members)
        EXPECT_EQ(actual.*m.member, expected.*m.member) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
}

template <class T>
void ExpectDefaults(const ClassUnderTest<T>& c) {
    T fresh;
    for (const Member<T>& m : c.members)
        EXPECT_EQ(fresh.*m.member, m.defaultValue) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
    EXPECT_FALSE(KeyExists(c.key));  // construction leaves the registry alone
}

template <class T>
void ExpectCopies(const ClassUnderTest<T>& c) {
    const T source = Marked(c, -500);
    T copy(source);
    ExpectMembers(c, copy, source);
    T assigned;
    T& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);
    ExpectMembers(c, assigned, source);
    T& alias = assigned;
    assigned = alias;
    ExpectMembers(c, assigned, source);
}

// Store writes each member as a 4-byte REG_DWORD under its name and nothing else; a
// fresh object loads them all back.
template <class T>
void ExpectRoundTrip(const ClassUnderTest<T>& c) {
    T stored = Marked(c, 3000);
    stored.*c.members.back().member = -7;  // negative numbers keep their bits
    c.store(stored);
    for (const Member<T>& m : c.members) {
        auto raw = ReadRaw(c.key, m.valueName);
        ASSERT_TRUE(raw.has_value()) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
        EXPECT_TRUE(*raw == Dword(static_cast<DWORD>(stored.*m.member)));
    }
    EXPECT_EQ(ValueNames(c.key).size(), c.members.size());
    T loaded;
    EXPECT_TRUE(c.load(loaded));
    ExpectMembers(c, loaded, stored);
}

// A key that lacks the value at one position of the reading order: the values before it
// are loaded, that member and the ones after it keep what they held.
template <class T>
void ExpectLoadStopsAtEachMissingValue(const ClassUnderTest<T>& c) {
    const T registry = Marked(c, 2000);
    const T before = Marked(c, 1000);
    for (size_t missing = 0; missing < c.readingOrder.size(); ++missing) {
        const std::wstring& gap = c.readingOrder[missing];
        SCOPED_TRACE(std::string(gap.begin(), gap.end()) + " missing");
        DeleteKey(c.key);
        for (const std::wstring& name : c.readingOrder)
            if (name != gap) WriteDword(c.key, name.c_str(), static_cast<DWORD>(registry.*c.ByName(name).member));
        T object = before;
        EXPECT_FALSE(c.load(object));
        for (size_t i = 0; i < c.readingOrder.size(); ++i) {
            int T::*member = c.ByName(c.readingOrder[i]).member;
            EXPECT_EQ(object.*member, (i < missing ? registry : before).*member)
                << std::string(c.readingOrder[i].begin(), c.readingOrder[i].end());
        }
    }
}

template <class T>
void ExpectMissingKeyChangesNothing(const ClassUnderTest<T>& c) {
    DeleteKey(c.key);
    const T before = Marked(c, 1000);
    T object = before;
    EXPECT_FALSE(c.load(object));
    ExpectMembers(c, object, before);
    EXPECT_FALSE(KeyExists(c.key));  // Load does not create it
}

}  // namespace restrict_tests
