// CString: the framework's UTF-16 text over CSimpleStringT. One pointer wide; every
// copy owns its buffer. Without a manager of its own a text uses the framework's.
#pragma once

#include "afxver_.h"
#include "atlsimpstr.h"
#include <cstdarg>

// The framework's string manager, over the C runtime's heap; it lives as long as the process.
AFX_API IAtlStringMgr* AFXAPI AfxGetStringManager();

class AFX_API CString : public CSimpleStringT<wchar_t> {
public:
    CString() noexcept;
    explicit CString(IAtlStringMgr* pStringMgr) noexcept;
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const CSimpleStringT<wchar_t>& other);
    CString(const wchar_t* psz);
    CString(const wchar_t* psz, IAtlStringMgr* pStringMgr);
    CString(const wchar_t* pch, int nLength);
    explicit CString(wchar_t ch, int nRepeat = 1);
    // Narrow text is taken in the system's ANSI code page.
    explicit CString(const char* psz);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const wchar_t* psz);
    CString& operator=(wchar_t ch);

    CString& operator+=(const CSimpleStringT<wchar_t>& other);
    CString& operator+=(const wchar_t* psz);
    CString& operator+=(wchar_t ch);

    int Compare(const wchar_t* psz) const;
    int CompareNoCase(const wchar_t* psz) const;

    // Positions are 0-based; -1 when not found. A start outside the text finds nothing.
    int Find(wchar_t ch, int iStart = 0) const;
    int Find(const wchar_t* pszSub, int iStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* pszCharSet) const;

    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(wchar_t chTarget);
    CString& Trim(const wchar_t* pszTargets);
    CString& TrimLeft(wchar_t chTarget);
    CString& TrimLeft(const wchar_t* pszTargets);
    CString& TrimRight(wchar_t chTarget);
    CString& TrimRight(const wchar_t* pszTargets);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Counts and positions are clamped to the text; each returns the new length.
    int Delete(int iIndex, int nCount = 1);
    int Insert(int iIndex, wchar_t ch);
    int Insert(int iIndex, const wchar_t* psz);
    // Each returns the number of replacements or removals.
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);
    int Remove(wchar_t ch);

    // Counts and positions are clamped to the text.
    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const wchar_t* pszCharSet) const;
    CString SpanExcluding(const wchar_t* pszCharSet) const;
    // The next token from iStart on, delimited by any of pszTokens (leading delimiters
    // skipped); iStart moves past it. At the end: an empty text and iStart -1.
    CString Tokenize(const wchar_t* pszTokens, int& iStart) const;

    // printf-style, with the platform's wide meaning: %s takes const wchar_t*, %S const char*.
    void Format(const wchar_t* pszFormat, ...);
    void FormatV(const wchar_t* pszFormat, va_list args);
    void AppendFormat(const wchar_t* pszFormat, ...);
    void AppendFormatV(const wchar_t* pszFormat, va_list args);

    friend AFX_API CString operator+(const CString& a, const CString& b);
    friend AFX_API CString operator+(const CString& a, const wchar_t* b);
    friend AFX_API CString operator+(const wchar_t* a, const CString& b);
    friend AFX_API CString operator+(const CString& a, wchar_t b);
    friend AFX_API CString operator+(wchar_t a, const CString& b);
};

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
inline bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const wchar_t* b) { return a.Compare(b) != 0; }
inline bool operator!=(const wchar_t* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

using CStringW = CString;

// The template form of the text class, as code names it: over wchar_t it is CString.
template <typename BaseType>
class StrTraitMFC {};
template <typename BaseType, class StringTraits>
class CStringT;
template <>
class CStringT<wchar_t, StrTraitMFC<wchar_t>> : public CString {
public:
    using CString::CString;
    CStringT() noexcept = default;
    CStringT(const CString& other) : CString(other) {}
    using CString::operator=;
    CStringT& operator=(const CString& other) {
        CString::operator=(other);
        return *this;
    }
};
