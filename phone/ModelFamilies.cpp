// The family tests and feature questions look at the model text of the snapshot only.
#include "ROVezo/CurrentPhone.h"

#include "ModelCodes.h"
#include "PhoneFuncKey.h"

using namespace rovezo::phone;

// GetModel copies the text under the lock and the matching runs on the copy. With an empty model
// text all four family tests are false.
bool CCurrentPhone::IsVelmor25GModel() const { return IsVelmor25G(GetModel()); }
bool CCurrentPhone::IsVelmor3GModel() const { return IsVelmor3G(GetModel()); }
bool CCurrentPhone::IsTrisk3GModel() const { return IsTrisk3G(GetModel()); }
bool CCurrentPhone::IsTrisk25GModel() const { return IsTrisk25G(GetModel()); }
bool CCurrentPhone::SupportMyFolderChild() const { return IsTrisk25GModel(); }
bool CCurrentPhone::SupportMoveToMyFolder() const { return IsVelmor25GModel(); }

bool CCurrentPhone::SupportMMS() const {
    // One copy serves both tests, so they cannot see two different phones. "H270" gives true,
    // "H27" false, and an empty text true.
    const CString model = GetModel();
    if (IsVelmor25G(model)) return kVelmor25GWithMms.MatchedBy(model);
    return !kModelsWithoutMms.MatchedBy(model);
}

bool CCurrentPhone::SupportMyFolder() const {
    const CString model = GetModel();
    if (IsVelmor25G(model)) return !kVelmor25GWithoutMyFolder.MatchedBy(model);
    if (!IsTrisk25G(model)) return false;
    // The flag is a negative one: when set, the folder is not supported.
    return !PhoneFuncFlagSet(L"NOMYFOLDER");
}

bool CCurrentPhone::SupportSetting() const {
    // Velmor 2.5G is answered without consulting the flag; an empty model text does reach it.
    if (IsVelmor25GModel()) return false;
    return PhoneFuncFlagSet(L"SETTING");
}
