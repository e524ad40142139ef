// Text put into XML: markup characters escaped, characters that XML 1.0 cannot
// carry at all (most controls, lone surrogates, U+FFFE, U+FFFF) replaced by U+FFFD.
#pragma once

#include <afxstr.h>

// Needs the low half inside the text as well: a high surrogate at index n - 1 is no pair.
inline bool IsXmlSurrogatePair(const wchar_t* p, int i, int n) {
    return p[i] >= 0xD800 && p[i] <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF;
}

inline void AppendXmlText(CString& out, const wchar_t* pText, int nLength) {
    for (int i = 0; i < nLength; ++i) {
        wchar_t ch = pText[i];
        switch (ch) {
        // The continue goes on with the loop, past the checks below the switch.
        case L'&': out += L"&amp;"; continue;
        case L'<': out += L"&lt;"; continue;
        case L'>': out += L"&gt;"; continue;
        case L'"': out += L"&quot;"; continue;
        case L'\'': out += L"&apos;"; continue;
        default: break;
        }
        if (IsXmlSurrogatePair(pText, i, nLength)) {
            out += ch;
            // Takes the low half along; left to the next pass, it would count as lone and become
            // U+FFFD.
            out += pText[++i];
        } else if ((ch < 0x20 && ch != L'\t' && ch != L'\n' && ch != L'\r') || (ch >= 0xD800 && ch <= 0xDFFF) ||
                   ch == 0xFFFE || ch == 0xFFFF) {
            out += static_cast<wchar_t>(0xFFFD);
        } else {
            out += ch;
        }
    }
}

inline void AppendXmlText(CString& out, const wchar_t* pText) {
    // A null text adds nothing, so a column without a name gets an empty NAME.
    if (pText) AppendXmlText(out, pText, static_cast<int>(wcslen(pText)));
}
