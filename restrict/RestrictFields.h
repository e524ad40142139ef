// The one reader and writer of the restriction classes. Each class describes itself by a
// table of its members with their registry value names and defaults, in the order in
// which they are read and written.
#pragma once

#include <afx.h>
#include <windows.h>

#include <cstddef>

#include "core/Registry.h"

namespace rovezo {

template <class T>
struct RestrictField {
    int T::*member;
    const wchar_t* valueName;
    int defaultValue;
};

// "Software\<application key>\Phone Editor\Restrict\<pszSubKey>".
CString RestrictKeyPath(const wchar_t* pszSubKey);

// One value of any type whose data fits in 4 bytes; shorter data is zero-extended.
// False, with nValue unchanged, when the value is missing or longer.
bool ReadRestrictValue(HKEY hKey, const wchar_t* pszName, int& nValue);

// Opens the key for writing, creating it when it is missing; empty when neither works.
UniqueKey OpenRestrictKeyForWriting(const CString& strPath);

template <class T, std::size_t N>
void SetRestrictDefaults(T& object, const RestrictField<T> (&table)[N]) {
    for (const RestrictField<T>& field : table) object.*field.member = field.defaultValue;
}

struct RestrictReading {
    bool bKeyOpened;
    std::size_t nValuesRead;  // the values before the first that could not be read
};

template <class T, std::size_t N>
RestrictReading ReadRestrictions(const CString& strPath, T& object, const RestrictField<T> (&table)[N]) {
    UniqueKey key = OpenKey(HKEY_CURRENT_USER, strPath, KEY_QUERY_VALUE);
    if (!key) return {false, 0};
    std::size_t n = 0;
    while (n < N && ReadRestrictValue(key.Get(), table[n].valueName, object.*table[n].member)) ++n;
    return {true, n};
}

template <class T, std::size_t N>
bool IsComplete(const RestrictReading& reading, const RestrictField<T> (&)[N]) {
    return reading.bKeyOpened && reading.nValuesRead == N;
}

template <class T, std::size_t N>
void WriteRestrictions(const CString& strPath, const T& object, const RestrictField<T> (&table)[N]) {
    UniqueKey key = OpenRestrictKeyForWriting(strPath);
    if (!key) return;
    for (const RestrictField<T>& field : table)
        if (!WriteNumber(key.Get(), field.valueName, static_cast<DWORD>(object.*field.member))) return;
}

}  // namespace rovezo
