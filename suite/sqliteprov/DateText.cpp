/*
 * Turns a date text of fixed layout into an OLE Automation date. ParseDateText reads each field at
 * its position through Digits, checks the ranges and leaves the calendar arithmetic to
 * SystemTimeToVariantTime. The fraction of a second is added afterwards, since only whole seconds
 * are passed to that call.
 */
#include "DateText.h"

#include <windows.h>
#include <oleauto.h>

namespace orvsql {

namespace {

// Reads exactly `digits` digits at `at`.
bool Digits(const wchar_t* text, size_t chars, size_t at, size_t digits, int& value) {
    if (at + digits > chars) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        wchar_t c = text[at + i];
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    return true;
}

}  // namespace

bool ParseDateText(const wchar_t* text, size_t chars, double& date) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The length test stands before text[4] and text[7] are read, so a short text fails without a
    // read past its end.
    if (!Digits(text, chars, 0, 4, year) || chars < 10 || text[4] != L'-' || !Digits(text, chars, 5, 2, month) ||
        text[7] != L'-' || !Digits(text, chars, 8, 2, day))
        return false;
    size_t at = 10;
    double fraction = 0.0;
    if (at < chars) {
        if ((text[at] != L' ' && text[at] != L'T') || !Digits(text, chars, at + 1, 2, hour) || at + 3 >= chars ||
            text[at + 3] != L':' || !Digits(text, chars, at + 4, 2, minute))
            return false;
        at += 6;
        if (at < chars) {
            if (text[at] != L':' || !Digits(text, chars, at + 1, 2, second)) return false;
            at += 3;
            if (at < chars && text[at] == L'.') {
                double scale = 0.1;
                // For ".25" this adds 2 * 0.1 and 5 * 0.01. A point with no digits after it adds
                // nothing and is accepted.
                for (++at; at < chars && text[at] >= L'0' && text[at] <= L'9'; ++at, scale /= 10)
                    fraction += (text[at] - L'0') * scale;
            }
            // Anything left over, such as a time zone suffix, makes the whole text invalid.
            if (at != chars) return false;
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    double whole = 0.0;
    if (!SystemTimeToVariantTime(&st, &whole)) return false;
    // The time of day counts away from day 0 on both sides of it.
    date = whole + (whole < 0 ? -fraction : fraction) / 86400.0;
    return true;
}

}  // namespace orvsql
