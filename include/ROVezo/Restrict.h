// Per-model limits of phonebook, organiser and profile fields, kept in the per-user
// registry below "Software\<application key>\Phone Editor\Restrict". The library only
// carries the numbers between the registry and the application.
//
// Common to the three classes:
// - GetRegistry reads one value of any registry type whose data fits in 4 bytes, as a
//   little-endian number; data shorter than 4 bytes fills the low bytes and the rest is
//   0 (one byte 0x7F reads as 127). When the value is missing or longer, nValue keeps
//   what it held and the result is false.
// - Load opens the key for reading only and reads the values in the class's reading
//   order, stopping at the first one that cannot be read: the values before it are
//   loaded, that member and the ones after it keep what they held. True only when the
//   key was there and every value was read.
// - Store writes every member as a 4-byte REG_DWORD in the same order, creating the key
//   when it is missing, and stops at the first write that fails. It reports nothing.
#pragma once

#include <afx.h>
#include <windows.h>

#include "Export.h"
#include "Types.h"

// The phonebook limits of one memory, under "...\Restrict\Phonebook\ME" for MOBILE_ME
// and "...\Restrict\Phonebook\SM" for every other MobileStorage value.
// Reading order: the member order, except that "Max Anr" comes before "Used Anr" and
// "Max Email" before "Used Email".
class ROVEZO_API CRestrictPhonebook {
public:
    // A new object holds the defaults; copies copy every limit.
    CRestrictPhonebook();
    CRestrictPhonebook(const CRestrictPhonebook& other);
    CRestrictPhonebook& operator=(const CRestrictPhonebook& other);
    ~CRestrictPhonebook();

    // One value, the whole key in, the whole key out: see the top of this header.
    bool GetRegistry(HKEY hKey, CString strName, int& nValue);
    bool Load(MobileStorage eStorage);
    void Store(MobileStorage eStorage);

    // The limits, each the registry value named by its words ("Length Number", "Max Anr",
    // "Support Email", ...): lengths in characters, counts in entries, flags 0 or 1.
    int m_nLengthNumber;
    int m_nLengthEmail;
    int m_nLengthName;
    int m_nLengthDetail;
    int m_nLengthAddress;
    int m_nLengthUrl;
    int m_nLengthAnr;
    int m_nSupportExtension;
    int m_nSupportEmail;
    int m_nUsedAnr;
    int m_nMaxAnr;
    int m_nUsedEmail;
    int m_nMaxEmail;
    int m_nMaxItem;
};

// The organiser limits, under "...\Restrict\Organiser", read in member order.
// For a phone whose model text (CurrentPhone().GetModel() at the time of Load) contains
// "M583", case-sensitive and anywhere in the text, Load fixes the subject and location
// lengths at 100 and the details length at 500: when the key is missing, when its first
// value is missing, and after a complete reading, but not when the reading breaks off
// later. Store writes what the members hold.
class ROVEZO_API CRestrictOrganiser {
public:
    // A new object holds the defaults; copies copy every limit.
    CRestrictOrganiser();
    CRestrictOrganiser(const CRestrictOrganiser& other);
    CRestrictOrganiser& operator=(const CRestrictOrganiser& other);
    ~CRestrictOrganiser();

    // One value, the whole key in, the whole key out: see the top of this header.
    bool GetRegistry(HKEY hKey, CString strName, int& nValue);
    bool Load();
    void Store();

    // The limits, each the registry value named by its words ("Length Number", "Max Anr",
    // "Support Email", ...): lengths in characters, counts in entries, flags 0 or 1.
    int m_nLengthSubject;
    int m_nLengthDetail;
    int m_nLengthLocation;
    int m_nLengthMemo;
    int m_nLimitBefore;
    int m_nLimitYearStart;
    int m_nLimitYearEnd;
    int m_nMaxRepeatValue;
};

// The settings-profile limits, under "...\Restrict\Profile". Reading order: the member
// order with "Browser" moved to second to last, before "Length Access Name".
// m_nLengthAccessName starts at 32, as the user name does, so that an access name can be
// edited when the registry gives no limit.
class ROVEZO_API CRestrictProfile {
public:
    // A new object holds the defaults; copies copy every limit.
    CRestrictProfile();
    CRestrictProfile(const CRestrictProfile& other);
    CRestrictProfile& operator=(const CRestrictProfile& other);
    ~CRestrictProfile();

    // One value, the whole key in, the whole key out: see the top of this header.
    bool GetRegistry(HKEY hKey, CString strName, int& nValue);
    bool Load();
    void Store();

    // The limits, each the registry value named by its words ("Length Number", "Max Anr",
    // "Support Email", ...): lengths in characters, counts in entries, flags 0 or 1.
    int m_nBrowser;
    int m_nLengthName;
    int m_nLengthUrl;
    int m_nLengthUser;
    int m_nLengthPassword;
    int m_nLengthApn;
    int m_nLengthDialNumber;
    int m_nLengthPort;
    int m_nLengthLingerTime;
    int m_nLengthAccessName;
};
