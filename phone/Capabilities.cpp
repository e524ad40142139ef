// What the connected model supports: family rules and single-code rules, and for
// phones outside the Velmor 2.5G family the flags of the phone function key, as the
// monitor thread last read them.
#include "ROVezo/CurrentPhone.h"

#include "core/Registry.h"
#include "Locked.h"
#include "ModelCodes.h"
#include "PhoneMonitor.h"

using namespace rovezo::phone;
using rovezo::phone::ReadLocked;

namespace {

// A model matching the codes gives the member the value.
struct CodeRule {
    // Held by reference, so a list must outlive the static rule tables that name it.
    const CodeList& codes;
    bool CCurrentPhone::*member;
    bool value;
};

// Rules run in table order and a later match overwrites an earlier one. A member without a
// matching rule keeps its value, so the collectors set the defaults first.
template <size_t N>
void ApplyRules(CCurrentPhone& phone, const CString& strModel, const CodeRule (&rules)[N]) {
    for (const CodeRule& rule : rules)
        if (rule.codes.MatchedBy(strModel)) phone.*rule.member = rule.value;
}

}  // namespace

// Derives the capabilities from m_strModel and the monitor's stored flags, so the new model must
// be assigned before the call. It takes no lock itself: UpdatePhoneInfo already holds
// m_csPhoneInfo around it.
void CCurrentPhone::CollectCapabilities() {
    // This reset must come before CollectOrgInfo: a flag that could not be read leaves its member
    // alone, and the previous phone's answer would otherwise survive.
    m_bOrgSchedule = m_bOrgAnniversary = m_bOrgTodo = m_bOrgMiscellaneous = m_bOrgMemo = false;
    m_bOrgTaskUseCheckDate = m_bOrgTaskUseAlarm = m_bOrgUseTempIndex = false;
    CollectPboInfo();
    CollectOrgInfo();
    CollectProfileInfo();
    CollectSmsInfo();
}

// Sets defaults, then switches features on by code. A model text with "N970" contains "N97", so it
// gets both dynamic fields and the URL.
void CCurrentPhone::CollectPboInfo() {
    // clang-format off
    static const CodeRule rules[] = {
        {kDynamicPhonebookFields, &CCurrentPhone::m_bPboUseDynamicFields, true},
        {kTrisk3GCodes, &CCurrentPhone::m_bPboUseUrl, true},
        {kDynamicFieldsAndUrl, &CCurrentPhone::m_bPboUseDynamicFields, true},
        {kDynamicFieldsAndUrl, &CCurrentPhone::m_bPboUseUrl, true},
    };
    // clang-format on
    m_bPboUseDynamicFields = m_bPboUseUrl = m_bPboUseAnniversary = false;
    // "L638j" gives 3; an unlisted or empty model text gives 1.
    m_nEmailCount = kThreeEmailFields.MatchedBy(m_strModel) ? 3 : 1;
    m_nPostalCount = 0;
    ApplyRules(*this, m_strModel, rules);
}

// An empty model text is not Velmor 2.5G either, so the flag is true when no model is known.
void CCurrentPhone::CollectSmsInfo() { m_bSmsDraftsSaveNumber = !IsVelmor25G(m_strModel); }

// Works in three layers: defaults for every model, then the family's settings, then exceptions for
// single codes. Each layer overwrites the one before, so the order matters.
void CCurrentPhone::CollectOrgInfo() {
    // clang-format off
    static const CodeRule velmor25GRules[] = {
        {kVelmor25GWithTodoAlarm, &CCurrentPhone::m_bOrgTaskUseAlarm, true},
        {kVelmor25GWithoutTempIndex, &CCurrentPhone::m_bOrgUseTempIndex, false},
    };
    // clang-format on
    // clang-format off
    static const CodeRule trisk3GRules[] = {
        {kTrisk3GWithExtendedCalendar, &CCurrentPhone::m_bOrgUseExtendedCalendar, true},
        {kTrisk3GWithExtendedCalendar, &CCurrentPhone::m_bOrgUseAlarmTone, true},
        {kTrisk3GWithExtendedCalendar, &CCurrentPhone::m_bOrgUseRepeatValue, true},
        {kTrisk3GWithExtendedCalendar, &CCurrentPhone::m_bOrgAlarmUseWeekUnit, true},
        {kTrisk3GWithEditableMemoDate, &CCurrentPhone::m_bOrgMemoDateEditable, true},
        {kTrisk3GWithExpiryChoice, &CCurrentPhone::m_bOrgUseExpiryCombo, true},
    };
    // clang-format on
    static const CodeRule trisk25GRules[] = {
        {kWithoutAlarmTone, &CCurrentPhone::m_bOrgUseAlarmTone, false},
    };

    m_bOrgUseExtendedCalendar = m_bOrgTaskUseCheckDate = m_bOrgTaskUseAlarm = m_bOrgUseTempIndex = false;
    m_bOrgUseEachIndex = m_bOrgUseAlarmTone = m_bOrgUseRepeatValue = m_bOrgUseExpiryCombo = false;
    // The week unit starts on, unlike the other defaults here; only the Trisk 3G branch turns it
    // off.
    m_bOrgAlarmUseWeekUnit = true;
    m_bOrgMemoUseDate = m_bOrgMemoDateEditable = false;

    // Velmor 2.5G is tested first, so a text that also matches another family's codes is handled
    // here and skips the rest.
    if (IsVelmor25G(m_strModel)) {
        // The organiser kinds of this family are fixed; the phone function key is not read.
        m_bOrgSchedule = m_bOrgAnniversary = m_bOrgTodo = m_bOrgMiscellaneous = true;
        m_bOrgMemo = false;
        // On for the family, then taken back by the rules: "K13" ends with false here, while the
        // same table turns its task alarm on.
        m_bOrgUseTempIndex = true;
        ApplyRules(*this, m_strModel, velmor25GRules);
        return;
    }
    // Also reached by Velmor 3G models and an empty text. Those match neither branch below and
    // keep the defaults, apart from these flags and m_bOrgUseEachIndex.
    CollectTriskOrgInfoFromRegistry();
    m_bOrgUseEachIndex = true;
    if (IsTrisk3G(m_strModel)) {
        m_bOrgMemoUseDate = true;
        // Off for the family, so it must precede the rules that turn it on again: "N56" ends with
        // true, "N28" with false.
        m_bOrgAlarmUseWeekUnit = false;
        ApplyRules(*this, m_strModel, trisk3GRules);
    } else if (IsTrisk25G(m_strModel)) {
        // On for the family, then off for listed codes: "L638j" ends with false.
        m_bOrgUseAlarmTone = true;
        ApplyRules(*this, m_strModel, trisk25GRules);
    }
}

// clang-format off
const CCurrentPhone::Monitor::OrganiserFlag CCurrentPhone::Monitor::kOrganiserFlags[PhoneFuncFlags::kCount] = {
    {L"SCHD", &CCurrentPhone::m_bOrgSchedule},
    {L"ANNI", &CCurrentPhone::m_bOrgAnniversary},
    {L"TODO", &CCurrentPhone::m_bOrgTodo},
    {L"MISCELLANEOUS", &CCurrentPhone::m_bOrgMiscellaneous},
    {L"MEMO", &CCurrentPhone::m_bOrgMemo},
    {L"CHECKDATE", &CCurrentPhone::m_bOrgTaskUseCheckDate},
};
// clang-format on

void CCurrentPhone::Monitor::ReadOrganiserFlags(HKEY hKey, PhoneFuncFlags& flags) {
    // Slot i of flags belongs to row i of kOrganiserFlags, and CollectTriskOrgInfoFromRegistry
    // relies on the same pairing. Each value is read on its own, so one failure does not stop the
    // others.
    for (size_t i = 0; i < PhoneFuncFlags::kCount; ++i)
        flags.bRead[i] = rovezo::ReadNumber(hKey, kOrganiserFlags[i].name, flags.nValue[i]);
}

// Works from the flags the monitor stored earlier and does not touch the registry, which lets it
// run under m_csPhoneInfo.
void CCurrentPhone::CollectTriskOrgInfoFromRegistry() {
    const PhoneFuncFlags& flags = m_pMonitor->flags;
    for (size_t i = 0; i < PhoneFuncFlags::kCount; ++i)
        // A value that could not be read leaves its member as the reset set it.
        if (flags.bRead[i]) this->*Monitor::kOrganiserFlags[i].member = flags.nValue[i] != 0;
}

void CCurrentPhone::CollectProfileInfo() {
    // All Trisk 2.5G models qualify, but Trisk 3G models only by code: "N32" gives true, "N56"
    // false.
    m_bProfileAddedAtZero = IsTrisk25G(m_strModel) ||
                            (IsTrisk3G(m_strModel) && kTrisk3GWithProfilesAtZero.MatchedBy(m_strModel));
}

// Returns whether at least one organiser kind is supported. The single lock makes all five answers
// describe the same phone.
bool CCurrentPhone::SupportOrganiser(bool* pSchedule, bool* pAnniversary, bool* pTodo, bool* pMiscellaneous,
                                     bool* pMemo) const {
    CSingleLock lock(&m_csPhoneInfo, TRUE);
    // This list overrides the stored flags: for "M583" the schedule is reported even if
    // m_bOrgSchedule is false, and the other four kinds are denied.
    const bool scheduleOnly = kScheduleOnlyOrganiser.MatchedBy(m_strModel);
    const bool kinds[] = {
        scheduleOnly || m_bOrgSchedule,       !scheduleOnly && m_bOrgAnniversary, !scheduleOnly && m_bOrgTodo,
        !scheduleOnly && m_bOrgMiscellaneous, !scheduleOnly && m_bOrgMemo,
    };
    // Same order as kinds, because the loop pairs the two arrays by index.
    bool* const answers[] = {pSchedule, pAnniversary, pTodo, pMiscellaneous, pMemo};
    bool any = false;
    for (size_t i = 0; i < 5; ++i) {
        // A caller passes null for a kind it does not need.
        if (answers[i]) *answers[i] = kinds[i];
        // Counts kinds whose pointer is null too, so the return value does not depend on what the
        // caller asked for.
        any = any || kinds[i];
    }
    return any;
}

// Each of these getters takes the lock for itself, so two calls in a row may describe different
// phones if the monitor replaces the snapshot in between.
bool CCurrentPhone::PboUseDynamicFields() const { return ReadLocked(m_csPhoneInfo, m_bPboUseDynamicFields); }
bool CCurrentPhone::PboUseUrl() const { return ReadLocked(m_csPhoneInfo, m_bPboUseUrl); }
bool CCurrentPhone::PboUseAnniversary() const { return ReadLocked(m_csPhoneInfo, m_bPboUseAnniversary); }
int CCurrentPhone::GetEmailCount() const { return ReadLocked(m_csPhoneInfo, m_nEmailCount); }
int CCurrentPhone::GetPostalCount() const { return ReadLocked(m_csPhoneInfo, m_nPostalCount); }
bool CCurrentPhone::OrgUseExtendedCalendar() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseExtendedCalendar); }
bool CCurrentPhone::OrgUseTempIndex() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseTempIndex); }
bool CCurrentPhone::OrgUseEachIndex() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseEachIndex); }
bool CCurrentPhone::OrgUseAlarmTone() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseAlarmTone); }
bool CCurrentPhone::OrgUseRepeatValue() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseRepeatValue); }
bool CCurrentPhone::OrgUseExpiryCombo() const { return ReadLocked(m_csPhoneInfo, m_bOrgUseExpiryCombo); }
bool CCurrentPhone::OrgAlarmUseWeekUnit() const { return ReadLocked(m_csPhoneInfo, m_bOrgAlarmUseWeekUnit); }
bool CCurrentPhone::OrgTaskUseCheckDate() const { return ReadLocked(m_csPhoneInfo, m_bOrgTaskUseCheckDate); }
bool CCurrentPhone::OrgTaskUseAlarm() const { return ReadLocked(m_csPhoneInfo, m_bOrgTaskUseAlarm); }
bool CCurrentPhone::SmsDraftsSaveNumber() const { return ReadLocked(m_csPhoneInfo, m_bSmsDraftsSaveNumber); }
bool CCurrentPhone::OrgMemoUseDate() const { return ReadLocked(m_csPhoneInfo, m_bOrgMemoUseDate); }
bool CCurrentPhone::OrgMemoDateEditable() const { return ReadLocked(m_csPhoneInfo, m_bOrgMemoDateEditable); }
bool CCurrentPhone::ProfileAddedAtZero() const { return ReadLocked(m_csPhoneInfo, m_bProfileAddedAtZero); }
