#include "afx.h"

#include <cwchar>
#include <cwctype>
#include <cstdlib>
#include <cstring>
#include <climits>

struct CString::Header {
    int nLength;
    int nAlloc;  // characters that fit, without the null; 0 for the shared empty text
};

namespace {
struct EmptyText {
    CString::Header header{0, 0};
    wchar_t nul = 0;
};
EmptyText g_empty;

wchar_t* EmptyData() { return reinterpret_cast<wchar_t*>(&g_empty.header + 1); }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Kept out of line: the compiler cannot see that the shared empty text is never freed.
__attribute__((noinline)) void FreeBlock(CString::Header* header, int nAlloc) {
    if (nAlloc) std::free(header);
}

int LengthOf(const wchar_t* psz) { return psz ? static_cast<int>(wcslen(psz)) : 0; }

bool InSet(wchar_t ch, const wchar_t* set) { return set && ch && wcschr(set, ch); }
}  // namespace

CString::Header* CString::GetHeader() const noexcept { return reinterpret_cast<Header*>(m_pszData) - 1; }

void CString::Reserve(int nCapacity) {
    Header* old = GetHeader();
    if (nCapacity <= old->nAlloc) return;
    if (nCapacity > (INT_MAX / 2 - 16)) AfxThrowMemoryException();
    int grow = old->nAlloc + old->nAlloc / 2;
    if (grow > nCapacity) nCapacity = grow;
    auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + (static_cast<size_t>(nCapacity) + 1) * sizeof(wchar_t)));
    if (!block) AfxThrowMemoryException();
    block->nLength = old->nLength;
    block->nAlloc = nCapacity;
    wchar_t* data = reinterpret_cast<wchar_t*>(block + 1);
    std::memcpy(data, m_pszData, (static_cast<size_t>(old->nLength) + 1) * sizeof(wchar_t));
    FreeBlock(old, old->nAlloc);
    m_pszData = data;
}

void CString::SetLength(int nLength) noexcept {
    if (GetHeader()->nAlloc == 0) return;  // the shared empty text stays empty
    GetHeader()->nLength = nLength;
    m_pszData[nLength] = 0;
}

void CString::SetText(const wchar_t* pch, int nLength) {
    if (nLength <= 0) { SetLength(0); return; }
    if (nLength > GetHeader()->nAlloc) {
        CString fresh;
        fresh.Reserve(nLength);
        std::memcpy(fresh.m_pszData, pch, static_cast<size_t>(nLength) * sizeof(wchar_t));
        fresh.SetLength(nLength);
        *this = static_cast<CString&&>(fresh);
        return;
    }
    std::memmove(m_pszData, pch, static_cast<size_t>(nLength) * sizeof(wchar_t));
    SetLength(nLength);
}

void CString::Append(const wchar_t* pch, int nLength) {
    if (nLength <= 0) return;
    int old = GetLength();
    if (old + nLength > GetHeader()->nAlloc) {
        // The source may lie inside this text: copy it out first.
        CString source(pch, nLength);
        Reserve(old + nLength);
        std::memcpy(m_pszData + old, source.m_pszData, static_cast<size_t>(nLength) * sizeof(wchar_t));
    } else {
        std::memmove(m_pszData + old, pch, static_cast<size_t>(nLength) * sizeof(wchar_t));
    }
    SetLength(old + nLength);
}

CString::CString() noexcept : m_pszData(EmptyData()) {}
CString::CString(const CString& other) : CString() { SetText(other.m_pszData, other.GetLength()); }
CString::CString(CString&& other) noexcept : m_pszData(other.m_pszData) { other.m_pszData = EmptyData(); }
CString::CString(const wchar_t* psz) : CString() { SetText(psz, LengthOf(psz)); }
CString::CString(const wchar_t* pch, int nLength) : CString() {
    if (pch) SetText(pch, nLength);
}
CString::CString(wchar_t ch, int nRepeat) : CString() {
    if (nRepeat <= 0) return;
    Reserve(nRepeat);
    for (int i = 0; i < nRepeat; ++i) m_pszData[i] = ch;
    SetLength(nRepeat);
}
CString::CString(const char* psz) : CString() {
    if (!psz || !*psz) return;
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 1) return;
    Reserve(n - 1);
    MultiByteToWideChar(CP_ACP, 0, psz, -1, m_pszData, n);
    SetLength(n - 1);
}
CString::~CString() { FreeBlock(GetHeader(), GetHeader()->nAlloc); }

CString& CString::operator=(const CString& other) {
    if (this != &other) SetText(other.m_pszData, other.GetLength());
    return *this;
}
CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        FreeBlock(GetHeader(), GetHeader()->nAlloc);
        m_pszData = other.m_pszData;
        other.m_pszData = EmptyData();
    }
    return *this;
}
CString& CString::operator=(const wchar_t* psz) { SetText(psz, LengthOf(psz)); return *this; }
CString& CString::operator=(wchar_t ch) { SetText(&ch, 1); return *this; }
CString& CString::operator+=(const CString& other) { Append(other.m_pszData, other.GetLength()); return *this; }
CString& CString::operator+=(const wchar_t* psz) { Append(psz, LengthOf(psz)); return *this; }
CString& CString::operator+=(wchar_t ch) { Append(&ch, 1); return *this; }

int CString::GetLength() const noexcept { return GetHeader()->nLength; }
void CString::Empty() { SetLength(0); }

wchar_t CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    return m_pszData[nIndex];
}
void CString::SetAt(int nIndex, wchar_t ch) {
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    m_pszData[nIndex] = ch;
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
CString& CString::TrimLeft(wchar_t chTarget) { wchar_t set[2] = {chTarget, 0}; return TrimLeft(set); }
CString& CString::TrimRight(wchar_t chTarget) { wchar_t set[2] = {chTarget, 0}; return TrimRight(set); }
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
        wchar_t t = m_pszData[i]; m_pszData[i] = m_pszData[j]; m_pszData[j] = t;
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
int CString::Insert(int iIndex, wchar_t ch) { wchar_t s[2] = {ch, 0}; return Insert(iIndex, s); }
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
        if (m_pszData[i] == chOld) { m_pszData[i] = chNew; ++count; }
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

wchar_t* CString::GetBuffer() { return GetBuffer(0); }
wchar_t* CString::GetBuffer(int nMinBufLength) {
    Reserve(nMinBufLength > GetLength() ? nMinBufLength : GetLength());
    if (GetHeader()->nAlloc == 0) Reserve(1);  // callers write into it, never the shared empty text
    return m_pszData;
}
wchar_t* CString::GetBufferSetLength(int nNewLength) {
    if (nNewLength < 0) nNewLength = 0;
    GetBuffer(nNewLength);
    SetLength(nNewLength);
    return m_pszData;
}
void CString::ReleaseBuffer(int nNewLength) {
    int alloc = GetHeader()->nAlloc;
    if (nNewLength < 0) nNewLength = static_cast<int>(wcsnlen(m_pszData, static_cast<size_t>(alloc)));
    SetLength(Clamp(nNewLength, 0, alloc));
}
void CString::Preallocate(int nLength) { Reserve(nLength); }

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }
