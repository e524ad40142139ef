// The monitor thread: it watches the values of the "CurrentPhone" key, replaces the
// snapshot when a reading differs and tells every registered window. Beside it, it keeps
// the flags of the "PhoneFunc" key read, for the capabilities of the next change.
#include "ROVezo/CurrentPhone.h"

#include "core/Registry.h"
#include "ModelCodes.h"
#include "PhoneFuncKey.h"
#include "PhoneMonitor.h"

namespace {

constexpr REGSAM kWatchedRights = KEY_QUERY_VALUE | KEY_NOTIFY;

CString PhoneFuncPath() { return rovezo::AppRegistryPath(rovezo::phone::kPhoneFuncKey); }

}  // namespace

CCurrentPhone::Monitor::Monitor(CCurrentPhone& phone)
    : phoneFuncKey(HKEY_CURRENT_USER, PhoneFuncPath(), kWatchedRights),
      currentPhoneKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"), kWatchedRights),
      flagsReader(flags),
      phoneReader(phone) {
    // The flags first: a reading of the phone is handed on after them.
    watcher.Watch(phoneFuncKey, flagsReader);
    watcher.Watch(currentPhoneKey, phoneReader);
}

void CCurrentPhone::Monitor::OpenPhoneFuncKey() {
    phoneFuncKey.Adopt(rovezo::CreateKey(HKEY_CURRENT_USER, PhoneFuncPath(), kWatchedRights).Release());
    ReadOrganiserFlags(phoneFuncKey.Key(), flags);
}

void CCurrentPhone::Monitor::CreatePhoneFuncKeyIfMissing() {
    if (phoneFuncKey.Key()) return;
    OpenPhoneFuncKey();
    phoneFuncKey.Arm();
}

void CCurrentPhone::Monitor::PhoneReader::Read(HKEY hKey) {
    m_phone.m_hKey = hKey;
    m_phone.CollectPhoneInfo(m_bOnline, m_nPort, m_strModel, m_strSN, m_strDevice, m_bMTPOnline, m_strMTPModel);
}

void CCurrentPhone::Monitor::PhoneReader::Take() {
    m_phone.UpdatePhoneInfo(m_bOnline, m_nPort, m_strModel, m_strSN, m_strDevice, m_bMTPOnline, m_strMTPModel);
}

void CCurrentPhone::StartMonitor() {
    // Nothing else can reach the object yet, so no lock.
    Monitor& monitor = *m_pMonitor;
    monitor.OpenPhoneFuncKey();
    monitor.currentPhoneKey.Adopt(OpenTargetKey());
    m_hKey = monitor.currentPhoneKey.Key();
    CollectPhoneInfo(m_bOnline, m_nPort, m_strModel, m_strSN, m_strDevice, m_bMTPOnline, m_strMTPModel);
    CollectCapabilities();
    if (!monitor.watcher.Start()) return;
    m_hThread = monitor.watcher.Thread();
    m_hStopEvent = monitor.watcher.StopEvent();
}

void CCurrentPhone::StopMonitor() {
    m_pMonitor->watcher.Stop();
    m_hThread = nullptr;
    m_hStopEvent = nullptr;
    m_pMonitor->currentPhoneKey.Close();
    m_pMonitor->phoneFuncKey.Close();
    m_hKey = nullptr;
}

void CCurrentPhone::UpdatePhoneInfo(bool bOnline, unsigned char nPort, const wchar_t* pszModel, const wchar_t* pszSN,
                                    const wchar_t* pszDevice, bool bMTPOnline, const wchar_t* pszMTPModel) {
    // Only this thread writes the snapshot, so it may compare without the lock.
    if (bOnline == m_bOnline && nPort == m_nPort && m_strModel == pszModel && m_strSN == pszSN &&
        m_strDevice == pszDevice && bMTPOnline == m_bMTPOnline && m_strMTPModel == pszMTPModel)
        return;

    if (!rovezo::phone::IsVelmor25G(pszModel)) m_pMonitor->CreatePhoneFuncKeyIfMissing();
    CArray<HWND, HWND> windows;
    {
        // No registry call in here: the flags of the phone function key are already read.
        CSingleLock lock(&m_csPhoneInfo, TRUE);
        m_nPort = nPort;
        m_bOnline = bOnline;
        m_strModel = pszModel;
        m_strSN = pszSN;
        m_strDevice = pszDevice;
        m_bMTPOnline = bMTPOnline;
        m_strMTPModel = pszMTPModel;
        CollectCapabilities();
        windows.Copy(m_arrNotifyWnd);
    }

    CurrentPhoneInfo info;
    info.strModel = pszModel;
    info.strSN = pszSN;
    info.strDevice = pszDevice;
    info.nPort = nPort;
    // The copy lets windows register, and handlers call back in, while the sends run.
    for (INT_PTR i = 0; i < windows.GetSize(); ++i)
        if (IsWindow(windows[i]))
            SendMessageW(windows[i], OVWM_CURRENT_PHONE_CHANGED, bOnline ? 1 : 0, reinterpret_cast<LPARAM>(&info));

    CSingleLock lock(&m_csPhoneInfo, TRUE);
    for (INT_PTR i = 0; i < m_arrNotifyWnd.GetSize();)
        if (IsWindow(m_arrNotifyWnd[i])) ++i;
        else m_arrNotifyWnd.RemoveAt(i);
}

void CCurrentPhone::RegisterChangeNotify(HWND hWnd) {
    CSingleLock lock(&m_csPhoneInfo, TRUE);
    m_arrNotifyWnd.Add(hWnd);
}

void CCurrentPhone::RegisterChangeNotify(CWnd* pWnd) { RegisterChangeNotify(pWnd ? pWnd->m_hWnd : nullptr); }
