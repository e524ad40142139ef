// The model codes of the suite's phones and the one rule that matches them: a code
// matches when it occurs anywhere in the model text, case-sensitive.
#pragma once

#include <afx.h>

#include <cstddef>

namespace rovezo::phone {

// A fixed list of model codes; it matches when any of its codes does.
class CodeList {
public:
    template <size_t N>
    constexpr CodeList(const wchar_t* const (&codes)[N]) noexcept : m_codes(codes), m_count(N) {}

    bool MatchedBy(const CString& strModel) const;

private:
    const wchar_t* const* m_codes;
    size_t m_count;
};

// Families.
extern const CodeList kVelmor25GCodes;
extern const CodeList kVelmor3GCodes;
extern const CodeList kTrisk3GCodes;

// Feature questions.
extern const CodeList kVelmor25GWithMms;
extern const CodeList kModelsWithoutMms;
extern const CodeList kVelmor25GWithoutMyFolder;

// Capabilities.
extern const CodeList kThreeEmailFields;
extern const CodeList kDynamicPhonebookFields;
extern const CodeList kDynamicFieldsAndUrl;
extern const CodeList kVelmor25GWithTodoAlarm;
extern const CodeList kVelmor25GWithoutTempIndex;
extern const CodeList kTrisk3GWithExtendedCalendar;
extern const CodeList kTrisk3GWithEditableMemoDate;
extern const CodeList kTrisk3GWithExpiryChoice;
extern const CodeList kWithoutAlarmTone;
extern const CodeList kTrisk3GWithProfilesAtZero;
extern const CodeList kScheduleOnlyOrganiser;

// The families as the feature questions and the collectors rank them: a text that is
// not empty and matches none of the three tables is a Trisk 2.5G model.
bool IsVelmor25G(const CString& strModel);
bool IsVelmor3G(const CString& strModel);
bool IsTrisk3G(const CString& strModel);
bool IsTrisk25G(const CString& strModel);

}  // namespace rovezo::phone
