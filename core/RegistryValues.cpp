/*
 * Walks the values of a key by index into two buffers allocated once and reused; Text reads the
 * data of the last successful Next.
 */
#include "core/RegistryValues.h"

#include <cwchar>

namespace rovezo {

RegValueEnumerator::RegValueEnumerator(HKEY hKey, DWORD nNameChars, DWORD nDataBytes)
    : m_hKey(hKey),
      m_name(nNameChars ? nNameChars : 1, L'\0'),
      m_data(nDataBytes / sizeof(wchar_t) + 1, L'\0'),
      m_nDataBytes(nDataBytes) {}

bool RegValueEnumerator::Next() {
    if (m_bEnded || !m_hKey) return false;
    DWORD nameChars = static_cast<DWORD>(m_name.size());
    // RegEnumValueW overwrites the size with the bytes it wrote, so the full capacity is set again
    // each time.
    m_nReadBytes = m_nDataBytes;
    LONG status = RegEnumValueW(m_hKey, m_nIndex, m_name.data(), &nameChars, nullptr, &m_dwType,
                                reinterpret_cast<BYTE*>(m_data.data()), &m_nReadBytes);
    if (status != ERROR_SUCCESS) {
        m_bEnded = true;
        return false;
    }
    ++m_nIndex;
    return true;
}

CString RegValueEnumerator::Text() const {
    const size_t nChars = m_nReadBytes / sizeof(wchar_t);
    return CString(m_data.data(), static_cast<int>(wcsnlen(m_data.data(), nChars)));
}

}  // namespace rovezo
