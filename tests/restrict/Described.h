// The restriction classes as their limits are documented: the members in declared order
// with value names and defaults, and separately the order in which the values are read
// and written. The tests check the library against these descriptions.
#pragma once

#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace restrict_tests {

template <class T>
struct Member {
    int T::*member;
    const wchar_t* valueName;
    int defaultValue;
};

template <class T>
struct Described {
    std::vector<Member<T>> members;          // declared order
    std::vector<std::wstring> readingOrder;  // value names
    std::wstring key;
    std::function<bool(T&)> load;
    std::function<void(T&)> store;

    int T::*ByName(const std::wstring& name) const;
    // Distinct values, far from every default, so that any member that changes shows.
    T Marked(int base) const;
    void ExpectMembers(const T& actual, const T& expected) const;
};

// Built when a test runs: the keys lie below the test application's registry key.
Described<CRestrictPhonebook> Phonebook(MobileStorage eStorage, const wchar_t* token);
Described<CRestrictOrganiser> Organiser();
Described<CRestrictProfile> Profile();

template <class T>
int T::*Described<T>::ByName(const std::wstring& name) const {
    for (const Member<T>& m : members)
        if (name == m.valueName) return m.member;
    throw std::invalid_argument("no member for a value name");
}

template <class T>
T Described<T>::Marked(int base) const {
    T object;
    for (size_t i = 0; i < members.size(); ++i) object.*members[i].member = base + static_cast<int>(i);
    return object;
}

template <class T>
void Described<T>::ExpectMembers(const T& actual, const T& expected) const {
    for (const Member<T>& m : members)
        EXPECT_EQ(actual.*m.member, expected.*m.member) << std::string(m.valueName, m.valueName + wcslen(m.valueName));
}

}  // namespace restrict_tests
