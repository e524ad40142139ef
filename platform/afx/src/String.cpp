#include "afx.h"

#include <cwchar>
#include <cwctype>
#include <cstring>
#include <new>

namespace {
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

int LengthOf(const wchar_t* psz) { return psz ? static_cast<int>(wcslen(psz)) : 0; }

bool InSet(wchar_t ch, const wchar_t* set) { return set && ch && wcschr(set, ch); }
}  // namespace

IAtlStringMgr* AfxGetStringManager() {
    // Never destroyed: texts of every module may still be freed while the process ends.
    alignas(CAtlStringMgr) static unsigned char storage[sizeof(CAtlStringMgr)];
    static CAtlStringMgr* manager = new (storage) CAtlStringMgr;
    return manager;
}

CString::CString() noexcept : CSimpleStringT(AfxGetStringManager()) {}
CString::CString(IAtlStringMgr* pStringMgr) noexcept : CSimpleStringT(pStringMgr) {}
CString::CString(const CString& other) : CSimpleStringT(other) {}
CString::CString(CString&& other) noexcept : CSimpleStringT(static_cast<CSimpleStringT&&>(other)) {}
CString::CString(const CSimpleStringT<wchar_t>& other) : CSimpleStringT(other) {}
CString::CString(const wchar_t* psz) : CSimpleStringT(psz, AfxGetStringManager()) {}
CString::CString(const wchar_t* psz, IAtlStringMgr* pStringMgr) : CSimpleStringT(psz, pStringMgr) {}
CString::CString(const wchar_t* pch, int nLength) : CSimpleStringT(pch, nLength, AfxGetStringManager()) {}
CString::CString(wchar_t ch, int nRepeat) : CString() {
    if (nRepeat <= 0) return;
    wchar_t* p = GetBufferSetLength(nRepeat);
    for (int i = 0; i < nRepeat; ++i) p[i] = ch;
}
CString::CString(const char* psz) : CString() {
    if (!psz || !*psz) return;
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 1) return;
    MultiByteToWideChar(CP_ACP, 0, psz, -1, GetBufferSetLength(n - 1), n);
}
CString::~CString() = default;

CString& CString::operator=(const CString& other) {
    CSimpleStringT::operator=(other);
    return *this;
}
CString& CString::operator=(CString&& other) noexcept {
    CSimpleStringT::operator=(static_cast<CSimpleStringT&&>(other));
    return *this;
}
CString& CString::operator=(const wchar_t* psz) {
    SetString(psz);
    return *this;
}
CString& CString::operator=(wchar_t ch) {
    SetString(&ch, 1);
    return *this;
}
CString& CString::operator+=(const CSimpleStringT<wchar_t>& other) {
    Append(other);
    return *this;
}
CString& CString::operator+=(const wchar_t* psz) {
    Append(psz);
    return *this;
}
CString& CString::operator+=(wchar_t ch) {
    AppendChar(ch);
    return *this;
}

int CString::Compare(const wchar_t* psz) const { return wcscmp(m_pszData, psz ? psz : L""); }
int CString::CompareNoCase(const wchar_t* psz) const { return _wcsicmp(m_pszData, psz ? psz : L""); }

int CString::Find(wchar_t ch, int iStart) const {
    if (iStart < 0 || iStart >= GetLength()) return -1;
    const wchar_t* p = wcschr(m_pszData + iStart, ch);
    return p && *p ? static_cast<int>(p - m_pszData) : -1;
}
int CString::Find(const wchar_t* pszSub, int iStart) const {
    if (!pszSub || iStart < 0 || iStart > GetLength()) return -1;
    const wchar_t* p = wcsstr(m_pszData + iStart, pszSub);
    return p ? static_cast<int>(p - m_pszData) : -1;
}
int CString::ReverseFind(wchar_t ch) const {
    const wchar_t* p = wcsrchr(m_pszData, ch);
    return p && ch ? static_cast<int>(p - m_pszData) : -1;
}
int CString::FindOneOf(const wchar_t* pszCharSet) const {
    if (!pszCharSet || !*pszCharSet) return -1;
    size_t n = wcscspn(m_pszData, pszCharSet);
    return static_cast<int>(n) < GetLength() ? static_cast<int>(n) : -1;
}

CString& CString::TrimLeft() {
    int i = 0, n = GetLength();
    while (i < n && iswspace(m_pszData[i])) ++i;
    return Delete(0, i), *this;
}
CString& CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && iswspace(m_pszData[n - 1])) --n;
    SetLength(n);
    return *this;
}
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft(wchar_t chTarget) {
    wchar_t set[2] = {chTarget, 0};
    return TrimLeft(set);
}
CString& CString::TrimRight(wchar_t chTarget) {
    wchar_t set[2] = {chTarget, 0};
    return TrimRight(set);
}
CString& CString::Trim(wchar_t chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(const wchar_t* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }
CString& CString::TrimLeft(const wchar_t* pszTargets) {
    int i = 0, n = GetLength();
    while (i < n && InSet(m_pszData[i], pszTargets)) ++i;
    return Delete(0, i), *this;
}
CString& CString::TrimRight(const wchar_t* pszTargets) {
    int n = GetLength();
    while (n > 0 && InSet(m_pszData[n - 1], pszTargets)) --n;
    SetLength(n);
    return *this;
}

CString& CString::MakeUpper() {
    if (GetLength()) CharUpperBuffW(m_pszData, static_cast<DWORD>(GetLength()));
    return *this;
}
CString& CString::MakeLower() {
    if (GetLength()) CharLowerBuffW(m_pszData, static_cast<DWORD>(GetLength()));
    return *this;
}
CString& CString::MakeReverse() {
    for (int i = 0, j = GetLength() - 1; i < j; ++i, --j) {
        wchar_t t = m_pszData[i];
        m_pszData[i] = m_pszData[j];
        m_pszData[j] = t;
    }
    return *this;
}

int CString::Delete(int iIndex, int nCount) {
    int n = GetLength();
    iIndex = Clamp(iIndex, 0, n);
    nCount = Clamp(nCount, 0, n - iIndex);
    if (nCount) {
        std::memmove(m_pszData + iIndex, m_pszData + iIndex + nCount,
                     static_cast<size_t>(n - iIndex - nCount) * sizeof(wchar_t));
        SetLength(n - nCount);
    }
    return GetLength();
}
int CString::Insert(int iIndex, wchar_t ch) {
    wchar_t s[2] = {ch, 0};
    return Insert(iIndex, s);
}
int CString::Insert(int iIndex, const wchar_t* psz) {
    int add = LengthOf(psz);
    if (!add) return GetLength();
    CString result = Left(iIndex);
    result.Append(psz, add);
    result += Mid(Clamp(iIndex, 0, GetLength()));
    *this = static_cast<CString&&>(result);
    return GetLength();
}
int CString::Replace(wchar_t chOld, wchar_t chNew) {
    int count = 0;
    for (int i = 0; i < GetLength(); ++i)
        if (m_pszData[i] == chOld) {
            m_pszData[i] = chNew;
            ++count;
        }
    return count;
}
int CString::Replace(const wchar_t* pszOld, const wchar_t* pszNew) {
    int oldLen = LengthOf(pszOld);
    if (!oldLen) return 0;
    CString result;
    int count = 0, pos = 0;
    for (int hit; (hit = Find(pszOld, pos)) >= 0; pos = hit + oldLen, ++count) {
        result.Append(m_pszData + pos, hit - pos);
        result += pszNew;
    }
    if (count) {
        result.Append(m_pszData + pos, GetLength() - pos);
        *this = static_cast<CString&&>(result);
    }
    return count;
}
int CString::Remove(wchar_t ch) {
    int out = 0, n = GetLength();
    for (int i = 0; i < n; ++i)
        if (m_pszData[i] != ch) m_pszData[out++] = m_pszData[i];
    SetLength(out);
    return n - out;
}

CString CString::Left(int nCount) const { return CString(m_pszData, Clamp(nCount, 0, GetLength())); }
CString CString::Mid(int iFirst) const { return Mid(iFirst, GetLength()); }
CString CString::Mid(int iFirst, int nCount) const {
    iFirst = Clamp(iFirst, 0, GetLength());
    return CString(m_pszData + iFirst, Clamp(nCount, 0, GetLength() - iFirst));
}
CString CString::Right(int nCount) const {
    nCount = Clamp(nCount, 0, GetLength());
    return CString(m_pszData + GetLength() - nCount, nCount);
}
CString CString::SpanIncluding(const wchar_t* pszCharSet) const {
    return Left(pszCharSet ? static_cast<int>(wcsspn(m_pszData, pszCharSet)) : 0);
}
CString CString::SpanExcluding(const wchar_t* pszCharSet) const {
    return Left(pszCharSet ? static_cast<int>(wcscspn(m_pszData, pszCharSet)) : GetLength());
}

CString CString::Tokenize(const wchar_t* pszTokens, int& iStart) const {
    if (iStart >= 0 && iStart < GetLength()) {
        const wchar_t* set = pszTokens ? pszTokens : L"";
        int first = iStart + static_cast<int>(wcsspn(m_pszData + iStart, set));
        if (first < GetLength()) {
            int length = static_cast<int>(wcscspn(m_pszData + first, set));
            iStart = first + length + 1;
            return Mid(first, length);
        }
    }
    iStart = -1;
    return CString();
}

void CString::Format(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}
void CString::FormatV(const wchar_t* pszFormat, va_list args) {
    Empty();
    AppendFormatV(pszFormat, args);
}
void CString::AppendFormat(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}
void CString::AppendFormatV(const wchar_t* pszFormat, va_list args) {
    if (!pszFormat) AfxThrowInvalidArgException();
    va_list count;
    va_copy(count, args);
    int add = _vscwprintf(pszFormat, count);
    va_end(count);
    if (add < 0) AfxThrowInvalidArgException();
    int old = GetLength();
    Reserve(old + add);
    if (add) _vsnwprintf(m_pszData + old, static_cast<size_t>(add) + 1, pszFormat, args);
    SetLength(old + add);
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const wchar_t* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const wchar_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, wchar_t b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(wchar_t a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
