#include "afx.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFileException::CFileException(int cause, LONG lOsError) : m_cause(cause), m_lOsError(lOsError) {}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || !nMaxError) return FALSE;
    DWORD code = m_lOsError > 0 ? static_cast<DWORD>(m_lOsError) : ERROR_GEN_FAILURE;
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, lpszError,
                        nMaxError, nullptr))
        lstrcpynW(lpszError, L"A file error occurred.", static_cast<int>(nMaxError));
    return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError) { throw new CFileException(cause, lOsError); }

namespace {
int CauseOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND: return CFileException::badPath;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}
void SetCause(CFileException* pError, int cause, LONG lOsError) {
    if (!pError) return;
    pError->m_cause = cause;
    pError->m_lOsError = lOsError;
}
[[noreturn]] void ThrowLastError() {
    DWORD error = GetLastError();
    AfxThrowFileException(CauseOf(error), static_cast<LONG>(error));
}
}  // namespace

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError);
}
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != hFileNull || !lpszFileName) {
        SetCause(pError, CFileException::genericException, -1);
        return FALSE;
    }
    DWORD access = (nOpenFlags & 3) == modeRead    ? GENERIC_READ
                   : (nOpenFlags & 3) == modeWrite ? GENERIC_WRITE
                                                   : GENERIC_READ | GENERIC_WRITE;
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD disposition = !(nOpenFlags & modeCreate)      ? OPEN_EXISTING
                        : (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS
                                                        : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE h = CreateFileW(lpszFileName, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        SetCause(pError, CauseOf(error), static_cast<LONG>(error));
        return FALSE;
    }
    m_hFile = h;
    m_strFileName = lpszFileName;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (nCount && !ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) ThrowLastError();
    return read;
}
void CFile::Write(const void* lpBuf, UINT nCount) {
    DWORD written = 0;
    if (nCount && !WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) ThrowLastError();
    if (written != nCount) AfxThrowFileException(CFileException::diskFull);
}
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    if (nFrom > end || !SetFilePointerEx(m_hFile, distance, &position, nFrom))
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(GetLastError()));
    return static_cast<ULONGLONG>(position.QuadPart);
}
ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero{}, position;
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}
ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}
void CFile::SetLength(ULONGLONG dwNewLen) {
    ULONGLONG position = GetPosition();
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile)) ThrowLastError();
    Seek(static_cast<LONGLONG>(position < dwNewLen ? position : dwNewLen), begin);
}
void CFile::Flush() {
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile)) ThrowLastError();
}
void CFile::Close() {
    BOOL closed = TRUE;
    if (m_hFile != hFileNull) closed = CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (!closed) ThrowLastError();
}
void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}
void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFileW(lpszFileName)) ThrowLastError();
}
void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!MoveFileW(lpszOldName, lpszNewName)) ThrowLastError();
}

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes ? nGrowBytes : 1024) {}
CMemFile::~CMemFile() { Close(); }

void CMemFile::Grow(ULONGLONG nNeeded) {
    if (nNeeded <= m_nBufferSize) return;
    if (nNeeded > 0x7FFFFFFF) AfxThrowMemoryException();
    SIZE_T size = m_nBufferSize;
    while (size < nNeeded) size += m_nGrowBytes;
    auto* p = static_cast<BYTE*>(std::realloc(m_lpBuffer, size));
    if (!p) AfxThrowMemoryException();
    std::memset(p + m_nBufferSize, 0, size - m_nBufferSize);
    m_lpBuffer = p;
    m_nBufferSize = size;
}
UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    SIZE_T left = m_nPosition < m_nFileSize ? m_nFileSize - m_nPosition : 0;
    UINT n = nCount < left ? nCount : static_cast<UINT>(left);
    if (n) std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}
void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (!nCount) return;
    Grow(static_cast<ULONGLONG>(m_nPosition) + nCount);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}
ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == begin     ? 0
                    : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                    : nFrom == end     ? static_cast<LONGLONG>(m_nFileSize)
                                       : -1;
    if (base < 0 || base + lOff < 0 || base + lOff > 0x7FFFFFFF) AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(base + lOff);
    return m_nPosition;
}
void CMemFile::SetLength(ULONGLONG dwNewLen) {
    Grow(dwNewLen);
    if (dwNewLen < m_nFileSize) std::memset(m_lpBuffer + dwNewLen, 0, m_nFileSize - dwNewLen);
    m_nFileSize = static_cast<SIZE_T>(dwNewLen);
    if (m_nPosition > m_nFileSize) m_nPosition = m_nFileSize;
}
void CMemFile::Close() {
    std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}
