// CSimpleStringT, the text that CString builds on, and the string managers that
// hold its characters: IAtlStringMgr with the block it hands out (CStringData) and
// CAtlStringMgr over a memory manager. A text keeps the manager it was made with; a
// copy uses the same manager. Every copy owns its characters.
#pragma once

#include "afxver_.h"
#include "atlmem.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>

// Keeps a text as a single pointer to its characters, with a header just before them that names
// the manager, the length and the room. Setting and appending follow one path: note where a source
// inside the text lies, make room through the manager, copy, then store the length and the closing
// null. A text with no block of its own points at its manager's shared empty one, marked by a room
// of 0, which is neither written nor freed. Texts reach their manager through the header, so a
// manager must outlive the texts that use it.
[[noreturn]] AFX_API void AfxThrowMemoryException();
[[noreturn]] AFX_API void AfxThrowInvalidArgException();

class IAtlStringMgr;

// The block before a text's characters: its manager, length and room (without the null).
struct CStringData {
    IAtlStringMgr* pStringMgr;
    int nDataLength;
    int nAllocLength;  // 0 only for the manager's shared empty text
    long nRefs;
    // Adding 1 steps over the whole header, so the characters start right behind it; GetData()
    // goes the same distance back.
    void* data() noexcept { return this + 1; }
};

class IAtlStringMgr {
public:
    // Room for nAllocLength characters of nCharSize bytes and a null; null when out of memory.
    virtual CStringData* Allocate(int nAllocLength, int nCharSize) = 0;
    virtual void Free(CStringData* pData) = 0;
    virtual CStringData* Reallocate(CStringData* pData, int nAllocLength, int nCharSize) = 0;
    // The shared empty text, never freed.
    virtual CStringData* GetNilString() = 0;
    // The manager a copy of a text uses.
    virtual IAtlStringMgr* Clone() = 0;

protected:
    ~IAtlStringMgr() = default;
};

// A string manager over a memory manager (the C runtime's heap when none is given).
class CAtlStringMgr : public IAtlStringMgr {
public:
    explicit CAtlStringMgr(IAtlMemMgr* pMemMgr = nullptr) noexcept : m_pMemMgr(pMemMgr ? pMemMgr : &m_crtHeap) {
        // The header points back at this manager, so even an empty text can find who should
        // allocate its first block. The room of 0 is what later code tests to tell this block from
        // an allocated one.
        m_nil.data = CStringData{this, 0, 0, 2};
    }
    CAtlStringMgr(const CAtlStringMgr&) = delete;
    CAtlStringMgr& operator=(const CAtlStringMgr&) = delete;

    CStringData* Allocate(int nAllocLength, int nCharSize) override {
        size_t bytes = BlockSize(nAllocLength, nCharSize);
        auto* p = bytes ? static_cast<CStringData*>(m_pMemMgr->Allocate(bytes)) : nullptr;
        if (p) *p = CStringData{this, 0, nAllocLength, 1};
        return p;
    }
    void Free(CStringData* pData) override { m_pMemMgr->Free(pData); }
    CStringData* Reallocate(CStringData* pData, int nAllocLength, int nCharSize) override {
        size_t bytes = BlockSize(nAllocLength, nCharSize);
        auto* p = bytes ? static_cast<CStringData*>(m_pMemMgr->Reallocate(pData, bytes)) : nullptr;
        // The memory manager carries the length, manager pointer and characters over, so only the
        // room needs updating. On null nothing has been written here, and the text goes on using
        // its old block.
        if (p) p->nAllocLength = nAllocLength;
        return p;
    }
    CStringData* GetNilString() override { return &m_nil.data; }
    IAtlStringMgr* Clone() override { return this; }

private:
    static size_t BlockSize(int nAllocLength, int nCharSize) noexcept {
        // Refusing sizes here keeps the byte count below INT_MAX; a 0 makes both callers return
        // null, as if memory had run out. With 2-byte characters and a length of 10, the block is
        // the header plus 11 * 2 = 22 bytes.
        if (nAllocLength <= 0 || nCharSize <= 0 || nAllocLength > (INT_MAX - 64) / nCharSize - 1) return 0;
        return sizeof(CStringData) + static_cast<size_t>(nAllocLength + 1) * static_cast<size_t>(nCharSize);
    }

    CCRTHeap m_crtHeap;
    IAtlMemMgr* m_pMemMgr;
    struct {
        CStringData data;
        // Must directly follow the header, because data() yields this address as the characters of
        // an empty text.
        wchar_t nul[2] = {0, 0};
    } m_nil;
};

template <typename BaseType>
class CSimpleStringT {
public:
    typedef BaseType XCHAR;
    typedef BaseType* PXSTR;
    typedef const BaseType* PCXSTR;

    explicit CSimpleStringT(IAtlStringMgr* pStringMgr) noexcept : m_pszData(Nil(pStringMgr)) {}
    // Once the delegated constructor returns, the object counts as built, so the destructor still
    // runs if SetString throws.
    CSimpleStringT(PCXSTR pszSrc, IAtlStringMgr* pStringMgr) : CSimpleStringT(pStringMgr) { SetString(pszSrc); }
    CSimpleStringT(const XCHAR* pchSrc, int nLength, IAtlStringMgr* pStringMgr) : CSimpleStringT(pStringMgr) {
        SetString(pchSrc, nLength);
    }
    CSimpleStringT(const CSimpleStringT& strSrc) : CSimpleStringT(strSrc.GetManager()->Clone()) {
        // Passing the length keeps nulls inside the text, which a search for the end would stop
        // at.
        SetString(strSrc.m_pszData, strSrc.GetLength());
    }
    CSimpleStringT(CSimpleStringT&& strSrc) noexcept : m_pszData(strSrc.m_pszData) {
        strSrc.m_pszData = Nil(GetManager());
    }
    ~CSimpleStringT() { FreeData(GetData()); }

    CSimpleStringT& operator=(const CSimpleStringT& strSrc) {
        if (this != &strSrc) SetString(strSrc.m_pszData, strSrc.GetLength());
        return *this;
    }
    CSimpleStringT& operator=(CSimpleStringT&& strSrc) noexcept {
        if (this != &strSrc) {
            FreeData(GetData());
            m_pszData = strSrc.m_pszData;
            // GetManager() now reads the header just taken over, so strSrc is left empty under the
            // manager it already had. Copy assignment differs: there the target keeps its own
            // manager.
            strSrc.m_pszData = Nil(GetManager());
        }
        return *this;
    }
    CSimpleStringT& operator=(PCXSTR pszSrc) {
        SetString(pszSrc);
        return *this;
    }
    CSimpleStringT& operator+=(const CSimpleStringT& strSrc) {
        Append(strSrc);
        return *this;
    }
    CSimpleStringT& operator+=(PCXSTR pszSrc) {
        Append(pszSrc);
        return *this;
    }
    CSimpleStringT& operator+=(XCHAR ch) {
        AppendChar(ch);
        return *this;
    }

    operator PCXSTR() const noexcept { return m_pszData; }
    PCXSTR GetString() const noexcept { return m_pszData; }
    // Out-of-range positions throw CInvalidArgException*.
    XCHAR operator[](int iChar) const { return GetAt(iChar); }
    XCHAR GetAt(int iChar) const {
        if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
        return m_pszData[iChar];
    }
    void SetAt(int iChar, XCHAR ch) {
        if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
        m_pszData[iChar] = ch;
    }

    int GetLength() const noexcept { return GetData()->nDataLength; }
    int GetAllocLength() const noexcept { return GetData()->nAllocLength; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    IAtlStringMgr* GetManager() const noexcept { return GetData()->pStringMgr; }
    // An empty text may move to another manager; one with characters keeps its own.
    void SetManager(IAtlStringMgr* pStringMgr) {
        if (!IsEmpty() || !pStringMgr) AfxThrowInvalidArgException();
        // An empty text may still hold an allocated block from earlier use, which has to go back
        // to the old manager first.
        FreeData(GetData());
        m_pszData = Nil(pStringMgr);
    }

    void Empty() noexcept { SetLength(0); }
    // Gives back the room beyond the text's length.
    void FreeExtra() {
        int nLength = GetLength();
        if (nLength == GetAllocLength()) return;
        // A new text has a room of 0, so its first Reserve takes exactly nLength: a length of 5 in
        // a room of 40 becomes a room of 5. The move then frees the larger block. An empty text
        // ends up on the shared block.
        CSimpleStringT copy(m_pszData, nLength, GetManager());
        *this = static_cast<CSimpleStringT&&>(copy);
    }
    void Truncate(int nNewLength) {
        if (nNewLength < 0 || nNewLength > GetLength()) AfxThrowInvalidArgException();
        SetLength(nNewLength);
    }

    void SetString(PCXSTR pszSrc) { SetString(pszSrc, StringLength(pszSrc)); }
    // The source may lie inside this text.
    void SetString(PCXSTR pszSrc, int nLength) {
        if (!pszSrc || nLength <= 0) {
            SetLength(0);
            return;
        }
        // Taken before Reserve, which may move the block and leave pszSrc dangling; the offset
        // finds the same characters in the new one.
        int nOffset = OffsetInside(pszSrc);
        Reserve(nLength);
        if (nOffset >= 0) pszSrc = m_pszData + nOffset;
        CopyCharsOverlapped(m_pszData, pszSrc, nLength);
        SetLength(nLength);
    }
    void Append(PCXSTR pszSrc) { Append(pszSrc, StringLength(pszSrc)); }
    void Append(PCXSTR pszSrc, int nLength) {
        if (!pszSrc || nLength <= 0) return;
        int nOld = GetLength();
        // Tested by subtraction, so nOld + nLength cannot overflow an int below.
        if (nLength > INT_MAX / 2 - nOld) AfxThrowMemoryException();
        int nOffset = OffsetInside(pszSrc);
        Reserve(nOld + nLength);
        if (nOffset >= 0) pszSrc = m_pszData + nOffset;
        // Appending 3 characters from offset 2 of "hello" reads "llo" from the possibly moved
        // block and gives "hellollo".
        CopyCharsOverlapped(m_pszData + nOld, pszSrc, nLength);
        SetLength(nOld + nLength);
    }
    void Append(const CSimpleStringT& strSrc) { Append(strSrc.m_pszData, strSrc.GetLength()); }
    void AppendChar(XCHAR ch) { Append(&ch, 1); }

    // A buffer of at least nMinBufferLength characters and a null; ReleaseBuffer(-1)
    // takes the length up to the first null.
    PXSTR GetBuffer() { return GetBuffer(0); }
    PXSTR GetBuffer(int nMinBufferLength) {
        int nLength = GetLength();
        // Asking for at least 1 moves an empty text off the shared block, so the caller never gets
        // that one to write into.
        Reserve(nMinBufferLength > nLength ? nMinBufferLength : (nLength ? nLength : 1));
        return m_pszData;
    }
    PXSTR GetBufferSetLength(int nLength) {
        if (nLength < 0) nLength = 0;
        GetBuffer(nLength);
        SetLength(nLength);
        return m_pszData;
    }
    void ReleaseBuffer(int nNewLength = -1) {
        int nAlloc = GetAllocLength();
        if (nNewLength < 0) {
            // The scan ends at the room, so a buffer filled without a null is taken whole.
            nNewLength = 0;
            while (nNewLength < nAlloc && m_pszData[nNewLength]) ++nNewLength;
        }
        SetLength(nNewLength > nAlloc ? nAlloc : nNewLength);
    }
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }
    PXSTR LockBuffer() { return GetBuffer(); }
    void UnlockBuffer() noexcept {}
    void Preallocate(int nLength) { Reserve(nLength); }

    static int StringLength(PCXSTR psz) noexcept {
        return psz ? static_cast<int>(std::char_traits<XCHAR>::length(psz)) : 0;
    }
    static void CopyChars(XCHAR* pchDest, const XCHAR* pchSrc, int nChars) noexcept {
        if (nChars > 0) std::memcpy(pchDest, pchSrc, static_cast<size_t>(nChars) * sizeof(XCHAR));
    }
    static void CopyCharsOverlapped(XCHAR* pchDest, const XCHAR* pchSrc, int nChars) noexcept {
        if (nChars > 0) std::memmove(pchDest, pchSrc, static_cast<size_t>(nChars) * sizeof(XCHAR));
    }

protected:
    CStringData* GetData() const noexcept { return reinterpret_cast<CStringData*>(m_pszData) - 1; }

    // Room for nLength characters; the text stays. Grows by half again at least.
    void Reserve(int nLength) {
        CStringData* pOld = GetData();
        if (nLength <= pOld->nAllocLength) return;
        if (nLength > INT_MAX / 2 - 16) AfxThrowMemoryException();
        int nGrow = pOld->nAllocLength + pOld->nAllocLength / 2;
        // With a room of 10, asking for 11 gives 15 and asking for 40 gives 40, so a run of short
        // appends seldom reallocates.
        if (nGrow > nLength) nLength = nGrow;
        IAtlStringMgr* pMgr = pOld->pStringMgr;
        CStringData* pNew;
        // The shared block belongs to the manager and must not be reallocated, so the first room
        // is a fresh block. Its first character is set to null to make it a valid empty text.
        if (pOld->nAllocLength == 0) {
            pNew = pMgr->Allocate(nLength, sizeof(XCHAR));
            if (pNew) static_cast<XCHAR*>(pNew->data())[0] = 0;
        } else {
            pNew = pMgr->Reallocate(pOld, nLength, sizeof(XCHAR));
        }
        // Thrown before m_pszData changes, so a failed request leaves the text as it was.
        if (!pNew) AfxThrowMemoryException();
        m_pszData = static_cast<PXSTR>(pNew->data());
    }
    // The shared empty text keeps its length of 0.
    void SetLength(int nLength) noexcept {
        CStringData* p = GetData();
        if (p->nAllocLength == 0) return;
        p->nDataLength = nLength;
        // Callers make sure nLength fits the room; an allocated block has one more character for
        // this null.
        m_pszData[nLength] = 0;
    }

    PXSTR m_pszData;

private:
    static PXSTR Nil(IAtlStringMgr* pStringMgr) noexcept {
        return static_cast<PXSTR>(pStringMgr->GetNilString()->data());
    }
    static void FreeData(CStringData* pData) noexcept {
        if (pData->nAllocLength) pData->pStringMgr->Free(pData);
    }
    int OffsetInside(PCXSTR psz) const noexcept {
        // std::less_equal gives a defined order even for pointers into different blocks, which
        // plain <= does not promise.
        std::less_equal<PCXSTR> le;
        return GetAllocLength() && le(m_pszData, psz) && le(psz, m_pszData + GetAllocLength())
                   ? static_cast<int>(psz - m_pszData)
                   : -1;
    }
};

typedef CSimpleStringT<wchar_t> CSimpleStringW;
typedef CSimpleStringT<wchar_t> CSimpleString;
