// Reading all values of an open key, index after index, into buffers of fixed sizes.
#pragma once

#include <afx.h>
#include <windows.h>

#include <vector>

namespace rovezo {

// Walks the values of a key from index 0 upwards. The walk ends at the first index for
// which the registry answers anything but success: no more values, a name or data too
// long for the buffers, or any other error. A null key has no values.
class RegValueEnumerator {
public:
    // nNameChars counts the name's terminating null; nDataBytes the data's.
    RegValueEnumerator(HKEY hKey, DWORD nNameChars, DWORD nDataBytes);

    // Reads the value at the next index; false when the walk has ended.
    bool Next();

    const wchar_t* Name() const { return m_name.data(); }
    DWORD Type() const { return m_dwType; }
    // The data as text: up to its first null, or all of it when it has none.
    CString Text() const;

private:
    HKEY m_hKey;
    DWORD m_nIndex = 0;
    bool m_bEnded = false;
    std::vector<wchar_t> m_name;
    std::vector<wchar_t> m_data;  // one character more than the registry may fill
    DWORD m_nDataBytes;
    DWORD m_nReadBytes = 0;
    DWORD m_dwType = REG_NONE;
};

}  // namespace rovezo
