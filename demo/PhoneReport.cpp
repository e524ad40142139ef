#include "PhoneReport.h"

#include "Vocabulary.h"

namespace demo {

namespace {

const wchar_t* YesNo(bool b) { return b ? L"yes" : L"no"; }

// Pairs a printed name with the member function that answers it, so a new flag needs only a table
// row. The function must be const, take nothing and return bool.
struct FlagGetter {
    const wchar_t* name;
    bool (CCurrentPhone::*get)() const;
};

const FlagGetter kPhonebookFlags[] = {
    {L"PboUseDynamicFields", &CCurrentPhone::PboUseDynamicFields},
    {L"PboUseUrl", &CCurrentPhone::PboUseUrl},
    {L"PboUseAnniversary", &CCurrentPhone::PboUseAnniversary},
};

const FlagGetter kOrganiserFlags[] = {
    {L"OrgUseExtendedCalendar", &CCurrentPhone::OrgUseExtendedCalendar},
    {L"OrgUseTempIndex", &CCurrentPhone::OrgUseTempIndex},
    {L"OrgUseEachIndex", &CCurrentPhone::OrgUseEachIndex},
    {L"OrgUseAlarmTone", &CCurrentPhone::OrgUseAlarmTone},
    {L"OrgUseRepeatValue", &CCurrentPhone::OrgUseRepeatValue},
    {L"OrgUseExpiryCombo", &CCurrentPhone::OrgUseExpiryCombo},
    {L"OrgAlarmUseWeekUnit", &CCurrentPhone::OrgAlarmUseWeekUnit},
    {L"OrgTaskUseCheckDate", &CCurrentPhone::OrgTaskUseCheckDate},
    {L"OrgTaskUseAlarm", &CCurrentPhone::OrgTaskUseAlarm},
    {L"OrgMemoUseDate", &CCurrentPhone::OrgMemoUseDate},
    {L"OrgMemoDateEditable", &CCurrentPhone::OrgMemoDateEditable},
};

// Used twice: CapabilityLines prints each flag with yes or no, SupportSummary names only those
// that are set.
const FlagGetter kOtherFlags[] = {
    {L"SmsDraftsSaveNumber", &CCurrentPhone::SmsDraftsSaveNumber},
    {L"ProfileAddedAtZero", &CCurrentPhone::ProfileAddedAtZero},
    {L"SupportMMS", &CCurrentPhone::SupportMMS},
    {L"SupportMyFolder", &CCurrentPhone::SupportMyFolder},
    {L"SupportMoveToMyFolder", &CCurrentPhone::SupportMoveToMyFolder},
    {L"SupportSetting", &CCurrentPhone::SupportSetting},
};

// N is deduced from the array, so a table can grow without a count being kept elsewhere.
template <size_t N>
CString FlagLine(const wchar_t* title, const FlagGetter (&flags)[N]) {
    CCurrentPhone& phone = CurrentPhone();
    CString line = title;
    // Each flag adds a part such as " SupportMMS=yes"; the leading space separates it from the
    // title or the flag before.
    for (const FlagGetter& f : flags) line.AppendFormat(L" %s=%s", f.name, YesNo((phone.*f.get)()));
    return line;
}

}  // namespace

CString FamilyName() {
    CCurrentPhone& phone = CurrentPhone();
    // The first test that holds decides, so the order matters if a phone answers yes to more than
    // one.
    if (phone.IsVelmor3GModel()) return L"Velmor 3G";
    if (phone.IsVelmor25GModel()) return L"Velmor 2.5G";
    if (phone.IsTrisk3GModel()) return L"Trisk 3G";
    if (phone.IsTrisk25GModel()) return L"Trisk 2.5G";
    return L"none";
}

CString OrganiserKinds() {
    bool kinds[5] = {};
    bool any = CurrentPhone().SupportOrganiser(&kinds[0], &kinds[1], &kinds[2], &kinds[3], &kinds[4]);
    if (!any) return L"none";
    CString text;
    for (const phonemodel::OrgKindToken& t : phonemodel::kOrgKindTokens)
        if (kinds[static_cast<int>(t.value)]) text += CString(text.IsEmpty() ? L"" : L", ") + t.words;
    return text;
}

CString SupportSummary() {
    CString text = L"organiser: " + OrganiserKinds();
    // The first flag follows a semicolon and later ones a comma, as in "organiser: memo;
    // SupportMMS, SupportSetting". With no flag set, the organiser part stands alone.
    const wchar_t* separator = L"; ";
    for (const FlagGetter& f : kOtherFlags) {
        if (!(CurrentPhone().*f.get)()) continue;
        text += CString(separator) + f.name;
        separator = L", ";
    }
    return text;
}

std::vector<CString> CapabilityLines() {
    CCurrentPhone& phone = CurrentPhone();
    CString counts;
    counts.Format(L" GetEmailCount=%d GetPostalCount=%d", phone.GetEmailCount(), phone.GetPostalCount());
    return {FlagLine(L"phonebook:", kPhonebookFlags) + counts, FlagLine(L"organiser:", kOrganiserFlags),
            FlagLine(L"messages and profiles:", kOtherFlags)};
}

std::vector<CString> RestrictionLines() {
    std::vector<CString> lines;
    const struct {
        MobileStorage memory;
        const wchar_t* name;
    } memories[] = {{MOBILE_ME, rovezo::kOwnMemoryToken}, {MOBILE_SM, rovezo::kSimMemoryToken}};
    for (const auto& m : memories) {
        CRestrictPhonebook pb;
        bool loaded = pb.Load(m.memory);
        CString line;
        line.Format(L"phonebook %s (%s): name %d, number %d, e-mail %d, max items %d", m.name,
                    loaded ? L"from the registry" : L"defaults", pb.m_nLengthName, pb.m_nLengthNumber,
                    pb.m_nLengthEmail, pb.m_nMaxItem);
        lines.push_back(line);
    }
    CRestrictOrganiser org;
    bool orgLoaded = org.Load();
    CString line;
    line.Format(L"organiser (%s): subject %d, location %d, details %d, memo %d",
                orgLoaded ? L"from the registry" : L"defaults", org.m_nLengthSubject, org.m_nLengthLocation,
                org.m_nLengthDetail, org.m_nLengthMemo);
    lines.push_back(line);
    CRestrictProfile profile;
    bool profileLoaded = profile.Load();
    line.Format(L"profile (%s): name %d, URL %d, access name %d", profileLoaded ? L"from the registry" : L"defaults",
                profile.m_nLengthName, profile.m_nLengthUrl, profile.m_nLengthAccessName);
    lines.push_back(line);
    return lines;
}

Rows DeviceRows() {
    CDeviceInfoArray devices;
    DeviceMonitor().GetDeviceInfoArray(devices);
    Rows rows;
    for (INT_PTR i = 0; i < devices.GetSize(); ++i) {
        CDeviceInfo* device = devices[i];
        CString port;
        port.Format(L"%u", device->GetPort());
        rows.push_back({port, device->GetModel(), device->GetSN()});
        // Each entry of the array is released once here, after its texts are in the row. The
        // device must not be used beyond this point.
        device->InternalRelease();
    }
    return rows;
}

std::vector<CString> DeviceLines() {
    std::vector<CString> lines;
    // Relies on the column order of DeviceRows: port, model, serial number. A row gives, for
    // example, "port 3: X1 (SN 42)".
    for (const std::vector<CString>& row : DeviceRows())
        lines.push_back(L"port " + row[0] + L": " + row[1] + L" (SN " + row[2] + L")");
    // An empty list still gives one line, so the output says that nothing is attached.
    if (lines.empty()) lines.push_back(L"no devices");
    return lines;
}

}  // namespace demo
