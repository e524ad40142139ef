/*
 * Sorts model texts into families and feature groups by searching them for known codes. The arrays
 * hold the codes, each CodeList points at one array, and the family functions and capability rules
 * ask MatchedBy. Matching is by substring, so a short code also catches longer ones: "N21" matches
 * "N210j". A new short code can therefore change the answers for models that are already covered.
 */
#include "ModelCodes.h"

namespace rovezo::phone {

bool CodeList::MatchedBy(const CString& strModel) const {
    // Stops at the first hit. Find returns 0 for a code at the very start and -1 for none, hence
    // the test for >= 0. An empty model text matches no list.
    for (size_t i = 0; i < m_count; ++i)
        if (strModel.Find(m_codes[i], 0) >= 0) return true;
    return false;
}

namespace {
const wchar_t* const velmor25G[] = {L"U58", L"H36", L"H81",  L"H12", L"H95", L"H48", L"H63", L"H27", L"K19", L"K54",
                                    L"K76", L"K31", L"K69",  L"K85", L"K22", L"K47", L"K91", L"K36", L"K58", L"K13",
                                    L"V74", L"V29", L"V317", L"M64", L"M26", L"M83", L"M15", L"M97", L"M42", L"R18"};
const wchar_t* const velmor3G[] = {L"N916G", L"N970", L"NG72", L"N837G", L"527LL", L"392LB", L"314LB"};
const wchar_t* const trisk3G[] = {L"W83", L"W38", L"V46", L"N21", L"N56", L"N79", L"N32",
                                  L"N84", L"N15", L"N67", L"N41", L"N93", L"N28"};

// "H270" contains the family code "H27", so such a model is Velmor 2.5G as well; a plain "H27" is
// in the family but not in this list.
const wchar_t* const velmor25GWithMms[] = {L"H270"};
// "N320" is listed in full, so other models with the Trisk 3G code "N32" are not caught.
const wchar_t* const withoutMms[] = {L"L146j", L"N210j", L"N320", L"L638j", L"N930j"};
const wchar_t* const velmor25GWithoutMyFolder[] = {L"M97", L"M15", L"M42"};

const wchar_t* const threeEmailFields[] = {L"L146j", L"L638j", L"N210j", L"N930j"};
const wchar_t* const dynamicPhonebookFields[] = {L"K91", L"M83", L"K69", L"H63", L"H27", L"K19", L"K13"};
// Also matches "N970", which is a Velmor 3G code.
const wchar_t* const dynamicFieldsAndUrl[] = {L"N97"};
const wchar_t* const velmor25GWithTodoAlarm[] = {L"K85", L"K22", L"K91", L"V74", L"K69", L"K54",
                                                 L"K76", L"H63", L"H27", L"K58", L"K19", L"K13"};
const wchar_t* const velmor25GWithoutTempIndex[] = {L"K13"};
// "N930j" is narrower than the family code "N93": a model with "N93" but not "N930j" gets none of
// these features.
const wchar_t* const trisk3GWithExtendedCalendar[] = {L"N56", L"N41",   L"N15", L"N84", L"N67",
                                                      L"N79", L"N930j", L"V46", L"W83", L"W38"};
const wchar_t* const trisk3GWithEditableMemoDate[] = {L"N210j"};
const wchar_t* const trisk3GWithExpiryChoice[] = {L"N28"};
// CollectOrgInfo consults this list only for Trisk 2.5G models.
const wchar_t* const withoutAlarmTone[] = {L"R61", L"L638j", L"H39", L"K88", L"R45", L"H74", L"K62", L"K736", L"V582"};
const wchar_t* const trisk3GWithProfilesAtZero[] = {L"N32", L"N21"};
const wchar_t* const scheduleOnlyOrganiser[] = {L"M583"};
}  // namespace

// The constexpr constructor and static arrays make these lists constant-initialised, so they are
// ready before code that runs during static initialisation. A CodeList stores only a pointer and a
// count.
const CodeList kVelmor25GCodes(velmor25G);
const CodeList kVelmor3GCodes(velmor3G);
const CodeList kTrisk3GCodes(trisk3G);

const CodeList kVelmor25GWithMms(velmor25GWithMms);
const CodeList kModelsWithoutMms(withoutMms);
const CodeList kVelmor25GWithoutMyFolder(velmor25GWithoutMyFolder);

const CodeList kThreeEmailFields(threeEmailFields);
const CodeList kDynamicPhonebookFields(dynamicPhonebookFields);
const CodeList kDynamicFieldsAndUrl(dynamicFieldsAndUrl);
const CodeList kVelmor25GWithTodoAlarm(velmor25GWithTodoAlarm);
const CodeList kVelmor25GWithoutTempIndex(velmor25GWithoutTempIndex);
const CodeList kTrisk3GWithExtendedCalendar(trisk3GWithExtendedCalendar);
const CodeList kTrisk3GWithEditableMemoDate(trisk3GWithEditableMemoDate);
const CodeList kTrisk3GWithExpiryChoice(trisk3GWithExpiryChoice);
const CodeList kWithoutAlarmTone(withoutAlarmTone);
const CodeList kTrisk3GWithProfilesAtZero(trisk3GWithProfilesAtZero);
const CodeList kScheduleOnlyOrganiser(scheduleOnlyOrganiser);

// These three tests are independent and one text may pass several, so callers decide which family
// wins by the order in which they ask.
bool IsVelmor25G(const CString& strModel) { return kVelmor25GCodes.MatchedBy(strModel); }
bool IsVelmor3G(const CString& strModel) { return kVelmor3GCodes.MatchedBy(strModel); }
bool IsTrisk3G(const CString& strModel) { return kTrisk3GCodes.MatchedBy(strModel); }

// The family of what is left over: an unknown code such as "L146j" lands here. The empty check
// keeps a missing model from counting as one.
bool IsTrisk25G(const CString& strModel) {
    return !strModel.IsEmpty() && !IsVelmor25G(strModel) && !IsTrisk3G(strModel) && !IsVelmor3G(strModel);
}

}  // namespace rovezo::phone
