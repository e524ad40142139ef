#include "ROVezo/Restrict.h"

#include "RestrictFields.h"
#include "core/MemoryTokens.h"

namespace {

using Field = rovezo::RestrictField<CRestrictPhonebook>;
using P = CRestrictPhonebook;

// In the reading and writing order.
const Field kFields[] = {
    {&P::m_nLengthNumber, L"Length Number", 40},
    {&P::m_nLengthEmail, L"Length Email", 50},
    {&P::m_nLengthName, L"Length Name", 20},
    {&P::m_nLengthDetail, L"Length Detail", 50},
    {&P::m_nLengthAddress, L"Length Address", 0},
    {&P::m_nLengthUrl, L"Length Url", 0},
    {&P::m_nLengthAnr, L"Length Anr", 0},
    {&P::m_nSupportExtension, L"Support Extension", 0},
    {&P::m_nSupportEmail, L"Support Email", 0},
    {&P::m_nMaxAnr, L"Max Anr", 0},
    {&P::m_nUsedAnr, L"Used Anr", 0},
    {&P::m_nMaxEmail, L"Max Email", 0},
    {&P::m_nUsedEmail, L"Used Email", 0},
    {&P::m_nMaxItem, L"Max Item", 0},
};

// "ME" is the phone's own memory; every other value means the SIM card.
CString KeyPath(MobileStorage eStorage) {
    return rovezo::RestrictKeyPath(CString(L"Phonebook\\") +
                                   (eStorage == MOBILE_ME ? rovezo::kOwnMemoryToken : rovezo::kSimMemoryToken));
}

}  // namespace

CRestrictPhonebook::CRestrictPhonebook() { rovezo::SetRestrictDefaults(*this, kFields); }
CRestrictPhonebook::CRestrictPhonebook(const CRestrictPhonebook& other) = default;
CRestrictPhonebook& CRestrictPhonebook::operator=(const CRestrictPhonebook& other) = default;
CRestrictPhonebook::~CRestrictPhonebook() = default;

bool CRestrictPhonebook::GetRegistry(HKEY hKey, CString strName, int& nValue) {
    return rovezo::ReadRestrictValue(hKey, strName, nValue);
}

bool CRestrictPhonebook::Load(MobileStorage eStorage) {
    return rovezo::IsComplete(rovezo::ReadRestrictions(KeyPath(eStorage), *this, kFields), kFields);
}

void CRestrictPhonebook::Store(MobileStorage eStorage) { rovezo::WriteRestrictions(KeyPath(eStorage), *this, kFields); }
