/*
 * Moves values, strings and whole object graphs between memory and a CFile, in one direction per
 * archive. Objects and classes are numbered from 1 in the order they first appear, and later
 * appearances are written as the number alone, so shared and circular references survive. Loading
 * rebuilds the same numbering, which means every step that adds to a table must happen at the same
 * point on both sides. Strings and class records carry their length in front of the characters.
 * Failures are reported by throwing a CArchiveException.
 */
#include "afx.h"

#include <cstring>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause) : m_cause(cause) {}

// Returns FALSE without writing text when there is no buffer; a message too long for the buffer is
// cut short and still terminated.
BOOL CArchiveException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    static const wchar_t* const messages[] = {
        L"No error.",
        L"An archive error occurred.",
        L"The archive is read-only.",
        L"The end of the archive was reached.",
        L"The archive is write-only.",
        L"The archive has a bad index.",
        L"The archive holds an unexpected class.",
        L"The archive holds an unexpected schema.",
    };
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || !nMaxError) return FALSE;
    // Keeps the index inside the table: a negative cause or one beyond badSchema gets the general
    // message.
    int cause = m_cause >= 0 && m_cause <= badSchema ? m_cause : genericException;
    lstrcpynW(lpszError, messages[cause], static_cast<int>(nMaxError));
    return TRUE;
}

void AfxThrowArchiveException(int cause) { throw new CArchiveException(cause); }

namespace {
// Tags before each object: null, a reference to an object already in the archive
// (its 1-based number), a new class record, or a class already in the archive.
constexpr WORD kNullTag = 0x0000;
// The top bit separates class tags from object numbers. With every bit set this value would also
// read as class 0x7FFF, which is why numbering stops at 0x7FFE.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kMaxIndex = 0x7FFE;
}  // namespace

// The store maps turn a pointer into its number and the load vectors turn a number back into a
// pointer, with number n at position n - 1. The pointers are borrowed: the destructor deletes the
// tables and not the objects in them.
struct CArchive::ObjectTables {
    std::map<const CObject*, WORD> storedObjects;
    std::map<const CRuntimeClass*, WORD> storedClasses;
    std::vector<CObject*> loadedObjects;
    std::vector<CRuntimeClass*> loadedClasses;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int, void*)
    : m_pFile(pFile), m_nMode(nMode), m_pTables(new ObjectTables) {}
CArchive::~CArchive() { delete m_pTables; }

// May return fewer bytes than asked for at the end of the file. Callers that need the full count
// must compare it themselves or use ReadExactly.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly);
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
    return m_pFile->Read(lpBuf, nMax);
}
void CArchive::ReadExactly(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile);
}
void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly);
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
    m_pFile->Write(lpBuf, nMax);
}

// Writes the characters only, with no length, terminator or line end. A caller who wants
// ReadString to find the end of the text must write the newline too.
void CArchive::WriteString(LPCTSTR lpsz) {
    if (lpsz) Write(lpsz, static_cast<UINT>(lstrlenW(lpsz) * sizeof(wchar_t)));
}
// Reads one character at a time up to and including a newline, dropping carriage returns wherever
// they stand. An empty line returns TRUE with an empty string; FALSE means nothing was left to
// read. From "ab\r\ncd" the calls give "ab", "cd" and then FALSE.
BOOL CArchive::ReadString(CString& rString) {
    rString.Empty();
    wchar_t ch;
    bool any = false;
    while (Read(&ch, sizeof ch) == sizeof ch) {
        any = true;
        if (ch == L'\n') break;
        if (ch != L'\r') rString += ch;
    }
    return any;
}

// The first use of a class writes 0xFFFF and its record and gives it the next number; later uses
// write one tag, 0x8001 for class 1.
void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    auto it = m_pTables->storedClasses.find(pClassRef);
    if (it != m_pTables->storedClasses.end()) {
        *this << static_cast<WORD>(kClassTag | it->second);
        return;
    }
    if (m_pTables->storedClasses.size() >= kMaxIndex) AfxThrowArchiveException(CArchiveException::badIndex);
    *this << kNewClassTag;
    pClassRef->Store(*this);
    WORD index = static_cast<WORD>(m_pTables->storedClasses.size() + 1);
    m_pTables->storedClasses[pClassRef] = index;
}

// Writing objects A, B and A again, all of one class, produces a new class record with A's data,
// then 0x8001 with B's data, then just 0x0001.
void CArchive::WriteObject(const CObject* pOb) {
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    auto it = m_pTables->storedObjects.find(pOb);
    if (it != m_pTables->storedObjects.end()) {
        *this << it->second;
        return;
    }
    CRuntimeClass* pClass = pOb->GetRuntimeClass();
    // Checked before anything is written for the object, so a refused object leaves no partial
    // record behind.
    if (!pOb->IsSerializable()) AfxThrowArchiveException(CArchiveException::badClass);
    if (m_pTables->storedObjects.size() >= kMaxIndex) AfxThrowArchiveException(CArchiveException::badIndex);
    WriteClass(pClass);
    WORD index = static_cast<WORD>(m_pTables->storedObjects.size() + 1);
    // Must come before Serialize. An object that reaches itself through its members then finds its
    // own number, where it would otherwise recurse without end.
    m_pTables->storedObjects[pOb] = index;
    // Serialize is not const because the same function also loads; here the archive is storing.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema) {
    WORD tag;
    *this >> tag;
    return ClassFromTag(tag, pClassRefRequested, pSchema);
}

CRuntimeClass* CArchive::ClassFromTag(WORD tag, const CRuntimeClass* pClassRefRequested, UINT* pSchema) {
    CRuntimeClass* pClass = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        pClass = CRuntimeClass::Load(*this, &schema);
        // An unknown name gives no class, and schema 0xFFFF marks a class that cannot be loaded;
        // both end as badClass.
        if (!pClass || pClass->m_wSchema == 0xFFFF) AfxThrowArchiveException(CArchiveException::badClass);
        // A class without the VERSIONABLE_SCHEMA flag must match the stored schema exactly. With
        // the flag a difference is accepted, and the stored number is passed on so Serialize can
        // adapt to it.
        if ((pClass->m_wSchema & ~VERSIONABLE_SCHEMA) != schema && !(pClass->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_pTables->loadedClasses.push_back(pClass);
    } else if (tag & kClassTag) {
        WORD index = tag & ~kClassTag;
        if (index == 0 || index > m_pTables->loadedClasses.size())
            AfxThrowArchiveException(CArchiveException::badIndex);
        pClass = m_pTables->loadedClasses[index - 1];
        schema = pClass->m_wSchema & ~VERSIONABLE_SCHEMA;
    } else {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema) *pSchema = schema;
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    WORD tag;
    *this >> tag;
    if (tag == kNullTag) return nullptr;
    // Neither null nor a class tag, so this is the number of an object already loaded; it is at
    // least 1, which keeps tag - 1 in range.
    if (tag != kNewClassTag && !(tag & kClassTag)) {
        if (tag > m_pTables->loadedObjects.size()) AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pOb = m_pTables->loadedObjects[tag - 1];
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pOb;
    }
    UINT schema = 0;
    CRuntimeClass* pClass = ClassFromTag(tag, pClassRefRequested, &schema);
    CObject* pOb = pClass->CreateObject();
    if (!pOb) AfxThrowArchiveException(CArchiveException::badClass);
    // Registered before its contents are read, as WriteObject does, so that references back to it
    // resolve and the numbers on both sides agree.
    m_pTables->loadedObjects.push_back(pOb);
    // Serialize may load further objects, each with its own schema. The outer value is put back
    // afterwards, on the exception path as well.
    UINT previous = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_nObjectSchema = previous;
        throw;
    }
    m_nObjectSchema = previous;
    return pOb;
}

UINT CArchive::GetObjectSchema() {
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);  // answered once per object
    return schema;
}

// Writes the schema without its flag, the length and then the name bytes with no terminator. A
// six-letter name takes 2 + 2 + 6 = 10 bytes.
void CRuntimeClass::Store(CArchive& ar) const {
    WORD length = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema & ~VERSIONABLE_SCHEMA) << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD schema, length;
    ar >> schema >> length;
    char name[256];
    // Leaves room for the terminator added below, so the longest accepted name has 255 characters.
    if (length >= sizeof name) AfxThrowArchiveException(CArchiveException::badClass);
    if (ar.Read(name, length) != length) AfxThrowArchiveException(CArchiveException::endOfFile);
    name[length] = 0;
    if (pwSchemaNum) *pwSchemaNum = schema;
    return FromName(name);
}

CArchive& operator<<(CArchive& ar, const CString& string) {
    ar << static_cast<DWORD>(string.GetLength());
    ar.Write(string.GetString(), static_cast<UINT>(string.GetLength() * sizeof(wchar_t)));
    return ar;
}
CArchive& operator>>(CArchive& ar, CString& string) {
    DWORD length;
    ar >> length;
    // Bounds the length before memory is requested. At the limit the byte count is 0x7FFFFFFE,
    // which still fits the UINT used for reading.
    if (length > 0x3FFFFFFF) AfxThrowArchiveException(CArchiveException::genericException);
    wchar_t* p = string.GetBufferSetLength(static_cast<int>(length));
    UINT bytes = static_cast<UINT>(length * sizeof(wchar_t));
    if (ar.Read(p, bytes) != bytes) {
        // Closes the buffer as an empty string before throwing, so the caller's string is not left
        // holding half-read text.
        string.ReleaseBuffer(0);
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    string.ReleaseBuffer(static_cast<int>(length));
    return ar;
}
CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}
// Passes no expected class, so an object of any loadable class is accepted. Callers needing a
// particular one must check it or call ReadObject with that class.
CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
