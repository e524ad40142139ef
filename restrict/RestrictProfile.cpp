#include "ROVezo/Restrict.h"

#include "RestrictFields.h"

namespace {

using Field = rovezo::RestrictField<CRestrictProfile>;
using P = CRestrictProfile;

// In the reading and writing order: "Browser" comes second to last.
// clang-format off
const Field kFields[] = {
    {&P::m_nLengthName, L"Length Name", 24},
    {&P::m_nLengthUrl, L"Length Url", 128},
    {&P::m_nLengthUser, L"Length User", 32},
    {&P::m_nLengthPassword, L"Length Password", 24},
    {&P::m_nLengthApn, L"Length Apn", 128},
    {&P::m_nLengthDialNumber, L"Length Dial Number", 24},
    {&P::m_nLengthPort, L"Length Port", 5},
    {&P::m_nLengthLingerTime, L"Length Linger Time", 3},
    {&P::m_nBrowser, L"Browser", 0},
    {&P::m_nLengthAccessName, L"Length Access Name", 32},
};
// clang-format on

CString KeyPath() { return rovezo::RestrictKeyPath(L"Profile"); }

}  // namespace

CRestrictProfile::CRestrictProfile() { rovezo::SetRestrictDefaults(*this, kFields); }
CRestrictProfile::CRestrictProfile(const CRestrictProfile& other) = default;
CRestrictProfile& CRestrictProfile::operator=(const CRestrictProfile& other) = default;
CRestrictProfile::~CRestrictProfile() = default;

bool CRestrictProfile::GetRegistry(HKEY hKey, CString strName, int& nValue) {
    return rovezo::ReadRestrictValue(hKey, strName, nValue);
}

bool CRestrictProfile::Load() {
    return rovezo::IsComplete(rovezo::ReadRestrictions(KeyPath(), *this, kFields), kFields);
}

void CRestrictProfile::Store() { rovezo::WriteRestrictions(KeyPath(), *this, kFields); }
