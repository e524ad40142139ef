#include "DeviceValue.h"

#include <cwchar>

#include "core/RegistryValues.h"

namespace rovezo {

namespace {

// The registry's limits for one device value: the name's and the data's terminating null included.
constexpr DWORD kValueNameChars = 64;
constexpr DWORD kValueDataBytes = 1024;

// Leading blanks, a sign and decimal digits, as the C runtime converts them (no digits
// give 0). A number too large saturates rather than wrapping around into a valid port;
// a negative one is a large unsigned number.
bool ParsePort(const wchar_t* pszName, unsigned int& rPort) {
    rPort = static_cast<unsigned int>(std::wcstol(pszName, nullptr, 10));
    return rPort < kPortLimit;
}

// Splits at runs of ';' (none at either end counts) into at most three tokens.
int SplitFields(const CString& strData, CString (&fields)[3]) {
    int nFields = 0;
    const int nLength = strData.GetLength();
    for (int i = 0; i < nLength && nFields < 3;) {
        if (strData[i] == L';') {
            ++i;
            continue;
        }
        int end = strData.Find(L';', i);
        if (end < 0) end = nLength;
        fields[nFields++] = strData.Mid(i, end - i);
        i = end;
    }
    return nFields;
}

}  // namespace

CDeviceInfo* ParseDeviceValue(const wchar_t* pszName, const CString& strData) {
    unsigned int port = 0;
    if (!ParsePort(pszName, port)) return nullptr;
    CString fields[3];
    if (SplitFields(strData, fields) != 2) return nullptr;
    CDeviceInfo* pInfo = new CDeviceInfo;
    pInfo->m_nPort = port;
    pInfo->m_strModel = fields[0];
    pInfo->m_strSN = fields[1];
    return pInfo;
}

DeviceRefs ReadDeviceValues(HKEY hKey) {
    DeviceRefs records;
    RegValueEnumerator values(hKey, kValueNameChars, kValueDataBytes);
    while (values.Next()) {
        if (values.Type() != REG_SZ) continue;
        if (CDeviceInfo* pInfo = ParseDeviceValue(values.Name(), values.Text()))
            records.push_back(DeviceRef::Adopt(pInfo));
    }
    return records;
}

}  // namespace rovezo
