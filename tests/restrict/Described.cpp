/*
 * Builds the tables that the restriction tests compare the library with, one for each restriction
 * class. A table joins member pointers to value names and defaults, adds the registry key, and
 * wraps Load and Store in callables of one shape, so generic tests need not know that the
 * phonebook takes a storage argument. The names in the two lists of a table must match exactly,
 * because ByName looks members up by name and throws when it finds none.
 */
#include "Described.h"

#include "RestrictRegistry.h"

namespace restrict_tests {

// The storage and the token must denote the same memory, as in MOBILE_ME with "ME", since Load and
// Store use the first and the expected key ends in the second. The lambdas capture the storage by
// value because they outlive this call.
Described<CRestrictPhonebook> Phonebook(MobileStorage eStorage, const wchar_t* token) {
    using P = CRestrictPhonebook;
    // Declared order has Used before Max for both Anr and Email, while the reading order has Max
    // first.
    return {{
                {&P::m_nLengthNumber, L"Length Number", 40},
                {&P::m_nLengthEmail, L"Length Email", 50},
                {&P::m_nLengthName, L"Length Name", 20},
                {&P::m_nLengthDetail, L"Length Detail", 50},
                {&P::m_nLengthAddress, L"Length Address", 0},
                {&P::m_nLengthUrl, L"Length Url", 0},
                {&P::m_nLengthAnr, L"Length Anr", 0},
                {&P::m_nSupportExtension, L"Support Extension", 0},
                {&P::m_nSupportEmail, L"Support Email", 0},
                {&P::m_nUsedAnr, L"Used Anr", 0},
                {&P::m_nMaxAnr, L"Max Anr", 0},
                {&P::m_nUsedEmail, L"Used Email", 0},
                {&P::m_nMaxEmail, L"Max Email", 0},
                {&P::m_nMaxItem, L"Max Item", 0},
            },
            {L"Length Number", L"Length Email", L"Length Name", L"Length Detail", L"Length Address", L"Length Url",
             L"Length Anr", L"Support Extension", L"Support Email", L"Max Anr", L"Used Anr", L"Max Email",
             L"Used Email", L"Max Item"},
            RestrictKey(std::wstring(L"Phonebook\\") + token),
            [eStorage](P& p) { return p.Load(eStorage); },
            [eStorage](P& p) { p.Store(eStorage); }};
}

// Both orders agree here. The model rule test depends on that: it walks the members in declared
// order and stops at the gap.
Described<CRestrictOrganiser> Organiser() {
    using O = CRestrictOrganiser;
    return {{
                {&O::m_nLengthSubject, L"Length Subject", 15},
                {&O::m_nLengthDetail, L"Length Detail", 100},
                {&O::m_nLengthLocation, L"Length Location", 15},
                {&O::m_nLengthMemo, L"Length Memo", 100},
                {&O::m_nLimitBefore, L"Limit Before", 1000000},
                {&O::m_nLimitYearStart, L"Limit Year Start", 2000},
                {&O::m_nLimitYearEnd, L"Limit Year End", 2016},
                {&O::m_nMaxRepeatValue, L"Max Repeat Value", 100},
            },
            {L"Length Subject", L"Length Detail", L"Length Location", L"Length Memo", L"Limit Before",
             L"Limit Year Start", L"Limit Year End", L"Max Repeat Value"},
            RestrictKey(L"Organiser"),
            [](O& o) { return o.Load(); },
            [](O& o) { o.Store(); }};
}

Described<CRestrictProfile> Profile() {
    using P = CRestrictProfile;
    // Browser is declared first but read ninth, so a key without it still fills the eight members
    // read before it.
    return {{
                {&P::m_nBrowser, L"Browser", 0},
                {&P::m_nLengthName, L"Length Name", 24},
                {&P::m_nLengthUrl, L"Length Url", 128},
                {&P::m_nLengthUser, L"Length User", 32},
                {&P::m_nLengthPassword, L"Length Password", 24},
                {&P::m_nLengthApn, L"Length Apn", 128},
                {&P::m_nLengthDialNumber, L"Length Dial Number", 24},
                {&P::m_nLengthPort, L"Length Port", 5},
                {&P::m_nLengthLingerTime, L"Length Linger Time", 3},
                {&P::m_nLengthAccessName, L"Length Access Name", 32},
            },
            {L"Length Name", L"Length Url", L"Length User", L"Length Password", L"Length Apn", L"Length Dial Number",
             L"Length Port", L"Length Linger Time", L"Browser", L"Length Access Name"},
            RestrictKey(L"Profile"),
            [](P& p) { return p.Load(); },
            [](P& p) { p.Store(); }};
}

}  // namespace restrict_tests
