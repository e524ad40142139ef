// The monitor thread: it watches the values of the "CurrentPhone" key, replaces the
// snapshot when a reading differs and tells every registered window.
#include "ROVezo/CurrentPhone.h"

#include <process.h>

#include <utility>

#include "core/Handle.h"
#include "core/Registry.h"

namespace {

constexpr DWORD kStopWaitMs = 3000;
constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;

}  // namespace

void CCurrentPhone::StartMonitor() {
    // Nothing else can reach the object yet, so no lock.
    m_hKey = OpenTargetKey();
    CollectPhoneInfo(m_bOnline, m_nPort, m_strModel, m_strSN, m_strDevice, m_bMTPOnline, m_strMTPModel);
    CollectCapabilities();
    m_hStopEvent = rovezo::CreateAutoResetEvent().Release();
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CCurrentPhone::MonitorThreadStart, this, 0, nullptr));
}

void CCurrentPhone::StopMonitor() {
    if (m_hStopEvent) SetEvent(m_hStopEvent);
    // At process exit the thread is already gone; at unload it may be held in a send.
    if (m_hThread && WaitForSingleObject(m_hThread, kStopWaitMs) != WAIT_OBJECT_0)
        TerminateThread(m_hThread, kTerminatedExitCode);
    // The thread has ended: its handles and the key can go.
    rovezo::UniqueHandle(std::exchange(m_hThread, nullptr));
    rovezo::UniqueHandle(std::exchange(m_hStopEvent, nullptr));
    rovezo::UniqueKey(std::exchange(m_hKey, nullptr));
}

unsigned __stdcall CCurrentPhone::MonitorThreadStart(void* pParam) {
    MonitorProc(pParam);
    return 0;
}

void CCurrentPhone::MonitorProc(void* pParam) {
    CCurrentPhone& self = *static_cast<CCurrentPhone*>(pParam);
    rovezo::UniqueHandle changeEvent = rovezo::CreateAutoResetEvent();
    for (;;) {
        // Asked before the reading, so that a change made during this cycle wakes the next.
        RegNotifyChangeKeyValue(self.m_hKey, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changeEvent.Get(), TRUE);
        bool bOnline = false, bMTPOnline = false;
        unsigned char nPort = 0;
        CString strModel, strSN, strDevice, strMTPModel;
        self.CollectPhoneInfo(bOnline, nPort, strModel, strSN, strDevice, bMTPOnline, strMTPModel);
        self.UpdatePhoneInfo(bOnline, nPort, strModel, strSN, strDevice, bMTPOnline, strMTPModel);
        const HANDLE waits[] = {changeEvent.Get(), self.m_hStopEvent};
        if (WaitForMultipleObjectsEx(2, waits, FALSE, INFINITE, TRUE) != WAIT_OBJECT_0) break;
    }
}

void CCurrentPhone::UpdatePhoneInfo(bool bOnline, unsigned char nPort, const wchar_t* pszModel, const wchar_t* pszSN,
                                    const wchar_t* pszDevice, bool bMTPOnline, const wchar_t* pszMTPModel) {
    // Only this thread writes the snapshot, so it may compare without the lock.
    if (bOnline == m_bOnline && nPort == m_nPort && m_strModel == pszModel && m_strSN == pszSN &&
        m_strDevice == pszDevice && bMTPOnline == m_bMTPOnline && m_strMTPModel == pszMTPModel)
        return;

    CArray<HWND, HWND> windows;
    {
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
