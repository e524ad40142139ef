// Files and archives of the framework layer: CFile over a platform file, CMemFile in
// memory, and CArchive, which stores values and CObject-derived objects into a file
// and loads them back. Failures are thrown as CFileException* and CArchiveException*.
#pragma once

#include "afx.h"

class AFX_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1);
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
};

class AFX_API CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none);
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
};

[[noreturn]] AFX_API void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1);
[[noreturn]] AFX_API void AFXAPI AfxThrowArchiveException(int cause);

// A platform file. Reads return the bytes read (0 at the end); other failures throw.
class AFX_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);
    // Throws CFileException* when the file cannot be opened.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE, with the cause in *pError when given, when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }

    static void PASCAL Remove(LPCTSTR lpszFileName);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

    HANDLE m_hFile;

protected:
    CString m_strFileName;
    BOOL m_bCloseOnDelete;
};

// A file in memory that grows in steps of nGrowBytes as it is written.
class AFX_API CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    ~CMemFile() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void Grow(ULONGLONG nNeeded);

    UINT m_nGrowBytes;
    BYTE* m_lpBuffer = nullptr;
    SIZE_T m_nBufferSize = 0;
    SIZE_T m_nFileSize = 0;
    SIZE_T m_nPosition = 0;
};

// Values and objects to and from a file. An object is written once: a second pointer
// to it stores a reference, and loading gives back one object for both.
class AFX_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    void Flush() {}
    // Ends the archive; the file stays open.
    void Close() { m_pFile = nullptr; }
    void Abort() { m_pFile = nullptr; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Lines of text: WriteString writes the text as it is; ReadString reads up to and
    // without the end of line and answers FALSE at the end of the file.
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);

    void WriteObject(const CObject* pOb);
    // The next object; it must be of pClassRefRequested or derived from it (when given).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr);
    // The schema of the object being loaded, for a class with VERSIONABLE_SCHEMA.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

#define AFX_ARCHIVE_VALUE(T)               \
    CArchive& operator<<(T value) {        \
        Write(&value, sizeof value);       \
        return *this;                      \
    }                                      \
    CArchive& operator>>(T& value) {       \
        ReadExactly(&value, sizeof value); \
        return *this;                      \
    }
    AFX_ARCHIVE_VALUE(BYTE)
    AFX_ARCHIVE_VALUE(char)
    AFX_ARCHIVE_VALUE(wchar_t)
    AFX_ARCHIVE_VALUE(bool)
    AFX_ARCHIVE_VALUE(short)
    AFX_ARCHIVE_VALUE(WORD)
    AFX_ARCHIVE_VALUE(int)
    AFX_ARCHIVE_VALUE(UINT)
    AFX_ARCHIVE_VALUE(LONG)
    AFX_ARCHIVE_VALUE(DWORD)
    AFX_ARCHIVE_VALUE(LONGLONG)
    AFX_ARCHIVE_VALUE(ULONGLONG)
    AFX_ARCHIVE_VALUE(float)
    AFX_ARCHIVE_VALUE(double)
#undef AFX_ARCHIVE_VALUE

    void* m_pDocument = nullptr;

private:
    void ReadExactly(void* lpBuf, UINT nCount);
    CRuntimeClass* ClassFromTag(WORD tag, const CRuntimeClass* pClassRefRequested, UINT* pSchema);
    struct ObjectTables;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    ObjectTables* m_pTables;
};

// A schema with this flag accepts every stored schema; Serialize asks GetObjectSchema.
#define VERSIONABLE_SCHEMA (0x80000000)

AFX_API CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
AFX_API CArchive& AFXAPI operator>>(CArchive& ar, CString& string);
AFX_API CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
AFX_API CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
AFX_API CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);
