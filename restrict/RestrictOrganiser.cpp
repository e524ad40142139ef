#include "ROVezo/Restrict.h"

#include "ROVezo/CurrentPhone.h"
#include "RestrictFields.h"

namespace {

using Field = rovezo::RestrictField<CRestrictOrganiser>;
using O = CRestrictOrganiser;

// In the reading and writing order, which is the member order.
// clang-format off
const Field kFields[] = {
    {&O::m_nLengthSubject, L"Length Subject", 15},
    {&O::m_nLengthDetail, L"Length Detail", 100},
    {&O::m_nLengthLocation, L"Length Location", 15},
    {&O::m_nLengthMemo, L"Length Memo", 100},
    {&O::m_nLimitBefore, L"Limit Before", 1000000},
    {&O::m_nLimitYearStart, L"Limit Year Start", 2000},
    {&O::m_nLimitYearEnd, L"Limit Year End", 2016},
    {&O::m_nMaxRepeatValue, L"Max Repeat Value", 100},
};
// clang-format on

// The lengths the library fixes for a phone whose model text contains the code,
// whatever the registry holds.
struct FixedModelLimits {
    const wchar_t* modelCode;
    int lengthSubject;
    int lengthDetail;
    int lengthLocation;
};
const FixedModelLimits kFixedModel = {L"M583", 100, 500, 100};

void ApplyModelRule(CRestrictOrganiser& organiser) {
    if (CurrentPhone().GetModel().Find(kFixedModel.modelCode) < 0) return;
    organiser.m_nLengthSubject = kFixedModel.lengthSubject;
    organiser.m_nLengthDetail = kFixedModel.lengthDetail;
    organiser.m_nLengthLocation = kFixedModel.lengthLocation;
}

CString KeyPath() { return rovezo::RestrictKeyPath(L"Organiser"); }

}  // namespace

CRestrictOrganiser::CRestrictOrganiser() { rovezo::SetRestrictDefaults(*this, kFields); }
CRestrictOrganiser::CRestrictOrganiser(const CRestrictOrganiser& other) = default;
CRestrictOrganiser& CRestrictOrganiser::operator=(const CRestrictOrganiser& other) = default;
CRestrictOrganiser::~CRestrictOrganiser() = default;

bool CRestrictOrganiser::GetRegistry(HKEY hKey, CString strName, int& nValue) {
    return rovezo::ReadRestrictValue(hKey, strName, nValue);
}

bool CRestrictOrganiser::Load() {
    const rovezo::RestrictReading reading = rovezo::ReadRestrictions(KeyPath(), *this, kFields);
    const bool bComplete = rovezo::IsComplete(reading, kFields);
    // A reading that broke off after its first value keeps the registry's lengths.
    if (bComplete || reading.nValuesRead == 0) ApplyModelRule(*this);
    return bComplete;
}

void CRestrictOrganiser::Store() { rovezo::WriteRestrictions(KeyPath(), *this, kFields); }
