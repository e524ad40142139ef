/*
 * Makes the one CCurrentPhone object on first use and reads the phone's identity and online state
 * from the "CurrentPhone" registry key. The constructor starts the monitor, which takes a first
 * reading before the object is published. Later readings go through CollectPhoneInfo into separate
 * variables, so that they can be compared with the snapshot before replacing it. The getters copy
 * snapshot members under m_csPhoneInfo.
 */
#include "ROVezo/CurrentPhone.h"

#include <atomic>

#include "core/AppKeyCheck.h"
#include "core/Registry.h"
#include "Locked.h"
#include "PhoneMonitor.h"

using rovezo::phone::ReadLocked;

namespace {

constexpr DWORD kModelBufferBytes = 128;  // 63 characters and the null
constexpr DWORD kTextBufferBytes = 256;   // 127 characters and the null
const wchar_t kMakerPrefix[] = L"DREXLIN";
// Must stay equal to the length of kMakerPrefix, since it sets both how much is compared and how
// much is deleted.
constexpr int kMakerPrefixLength = 7;

// Model texts may start with the maker's name, in any letter case and with or without
// a separator; what is left is trimmed either way.
void StripMakerPrefix(CString& strModel) {
    // Upper-casing touches only this copy; the model keeps its case, which the case-sensitive
    // codes need. "Drexlin N56" becomes " N56", then "N56".
    CString head = strModel.Left(kMakerPrefixLength);
    if (head.GetLength() == kMakerPrefixLength && head.MakeUpper() == kMakerPrefix)
        strModel.Delete(0, kMakerPrefixLength);
    // Trim removes white space only. "DREXLIN-N56" is left as "-N56", which still matches because
    // codes are found anywhere in the text.
    strModel.Trim();
}

void ReadModel(HKEY hKey, const wchar_t* pszName, DWORD nBufferBytes, CString& strModel) {
    rovezo::ReadText(hKey, pszName, nBufferBytes, strModel);
    StripMakerPrefix(strModel);
}

bool ReadFlag(HKEY hKey, const wchar_t* pszName) {
    // The zero start makes the flag false when ReadNumber stores nothing.
    DWORD value = 0;
    rovezo::ReadNumber(hKey, pszName, value);
    return value != 0;
}

}  // namespace

namespace {
// Set once the object is made, so that the application's end can stop it without making it.
std::atomic<CCurrentPhone*> g_pMade{nullptr};
}  // namespace

// Does nothing if the object was never made. The destructor calls StopMonitor again later, so that
// method must tolerate a second call.
void rovezo::StopCurrentPhoneMonitor() {
    if (CCurrentPhone* pPhone = g_pMade.load()) pPhone->StopMonitor();
}

CCurrentPhone& CurrentPhone() {
    // Function-local statics are initialised once even when threads race to the first call.
    [[maybe_unused]] static const bool keyWasSet = rovezo::CheckAppRegistryKey(L"CurrentPhone()", L"CurrentPhone");
    // Declared after keyWasSet, so the key check runs before the constructor uses the
    // application's registry path.
    static CCurrentPhone phone;
    return phone;
}

CCurrentPhone::CCurrentPhone()
    : m_bOnline(false),
      m_nPort(0),
      m_bMTPOnline(false),
      m_hKey(nullptr),
      m_hThread(nullptr),
      m_hStopEvent(nullptr),
      m_bPboUseDynamicFields(false),
      m_bPboUseUrl(false),
      m_bPboUseAnniversary(false),
      m_nEmailCount(0),
      m_nPostalCount(0),
      m_bOrgSchedule(false),
      m_bOrgAnniversary(false),
      m_bOrgTodo(false),
      m_bOrgMiscellaneous(false),
      m_bOrgMemo(false),
      m_bOrgUseExtendedCalendar(false),
      m_bOrgUseTempIndex(false),
      m_bOrgUseEachIndex(false),
      m_bOrgUseAlarmTone(false),
      m_bOrgUseRepeatValue(false),
      m_bOrgUseExpiryCombo(false),
      m_bOrgAlarmUseWeekUnit(false),
      m_bOrgTaskUseCheckDate(false),
      m_bOrgTaskUseAlarm(false),
      m_bSmsDraftsSaveNumber(false),
      m_bOrgMemoUseDate(false),
      m_bOrgMemoDateEditable(false),
      m_bProfileAddedAtZero(false),
      m_pMonitor(std::make_unique<Monitor>(*this)) {
    // Called from the body, once every member is initialised, because the monitor thread works on
    // them as soon as it runs.
    StartMonitor();
    g_pMade = this;
}

CCurrentPhone::~CCurrentPhone() {
    // Cleared first, so that a later StopCurrentPhoneMonitor finds null instead of a destroyed
    // object.
    g_pMade = nullptr;
    StopMonitor();
}

// The caller owns the returned handle; StartMonitor hands it to currentPhoneKey.
HKEY CCurrentPhone::OpenTargetKey() {
    return rovezo::CreateKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"), KEY_QUERY_VALUE | KEY_NOTIFY)
        .Release();
}

// Writes only through its references and takes no lock. StartMonitor passes the snapshot members
// themselves, the monitor's reader its own copies.
void CCurrentPhone::CollectPhoneInfo(bool& bOnline, unsigned char& nPort, CString& strModel, CString& strSN,
                                     CString& strDevice, bool& bMTPOnline, CString& strMTPModel) {
    ReadModel(m_hKey, L"Model", kModelBufferBytes, strModel);
    ReadModel(m_hKey, L"MTPModel", kTextBufferBytes, strMTPModel);
    rovezo::ReadText(m_hKey, L"SN", kTextBufferBytes, strSN);
    rovezo::ReadText(m_hKey, L"Device", kTextBufferBytes, strDevice);
    bOnline = ReadFlag(m_hKey, L"Online");
    bMTPOnline = ReadFlag(m_hKey, L"MTPOnline");
    DWORD port = 0;
    rovezo::ReadNumber(m_hKey, L"Port", port);
    // Keeps the low byte only: a stored 259 becomes port 3.
    nPort = static_cast<unsigned char>(port & 0xFF);
}

bool CCurrentPhone::IsOnline() const { return ReadLocked(m_csPhoneInfo, m_bOnline); }
CString CCurrentPhone::GetModel() const { return ReadLocked(m_csPhoneInfo, m_strModel); }
bool CCurrentPhone::IsMTPOnline() const { return ReadLocked(m_csPhoneInfo, m_bMTPOnline); }
CString CCurrentPhone::GetMTPModel() const { return ReadLocked(m_csPhoneInfo, m_strMTPModel); }

// One lock covers all fields, so they belong to the same phone. With a null pInfo only bOnline is
// answered.
void CCurrentPhone::GetPhoneInfo(bool& bOnline, CurrentPhoneInfo* pInfo) {
    CSingleLock lock(&m_csPhoneInfo, TRUE);
    bOnline = m_bOnline;
    if (!pInfo) return;
    pInfo->strModel = m_strModel;
    pInfo->strSN = m_strSN;
    pInfo->strDevice = m_strDevice;
    pInfo->nPort = m_nPort;
}
