#include "ROVezo/DeviceMonitor.h"

#include <process.h>

#include "core/Handle.h"
#include "core/Registry.h"
#include "core/RegistryValues.h"
#include "DeviceListDiff.h"
#include "DeviceValue.h"
#include "WindowWalk.h"

using rovezo::UniqueKey;
using rovezo::UniqueHandle;

namespace {

// The registry's limits for one device value: the name's and the data's terminating null included.
constexpr DWORD kValueNameChars = 64;
constexpr DWORD kValueDataBytes = 1024;
constexpr DWORD kStopWaitMs = 3000;
constexpr DWORD kForcedExitCode = 0xFFFFFFFF;
constexpr WPARAM kDeviceArrived = 0;
constexpr WPARAM kDeviceGone = static_cast<WPARAM>(-1);

void ReleaseAll(CDeviceInfoArray& arrRecords) {
    for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i) arrRecords[i]->InternalRelease();
    arrRecords.RemoveAll();
}

}  // namespace

CDeviceMonitor& DeviceMonitor() {
    static CDeviceMonitor monitor;
    return monitor;
}

CDeviceMonitor::CDeviceMonitor() : m_hThread(nullptr), m_hStopEvent(nullptr) { StartMonitor(); }

CDeviceMonitor::~CDeviceMonitor() {
    StopMonitor();
    // A thread ended by force (or by the end of the process) inside the lock may have left
    // the list half changed: its records are then left to the process's end, not waited for.
    if (!TryEnterCriticalSection(&m_csDeviceInfo.m_sect)) return;
    ReleaseAll(m_arrDeviceInfo);
    ReleaseAll(m_arrUnanswered);
    LeaveCriticalSection(&m_csDeviceInfo.m_sect);
}

void CDeviceMonitor::RegisterCallbackWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) return;
    CSingleLock lock(&m_csCallbackWnd, TRUE);
    m_arrCallbackWnd.Add(hWnd);
}

void CDeviceMonitor::RegisterCallbackWindow(CWnd* pWnd) { RegisterCallbackWindow(pWnd ? pWnd->GetSafeHwnd() : nullptr); }

void CDeviceMonitor::GetDeviceInfoArray(CDeviceInfoArray& arrDeviceInfo) {
    CSingleLock lock(&m_csDeviceInfo, TRUE);
    arrDeviceInfo.SetSize(m_arrDeviceInfo.GetSize());
    for (INT_PTR i = 0; i < m_arrDeviceInfo.GetSize(); ++i) {
        m_arrDeviceInfo[i]->InternalAddRef();
        arrDeviceInfo[i] = m_arrDeviceInfo[i];
    }
}

void CDeviceMonitor::StartMonitor() {
    {
        UniqueKey key(OpenDeviceKey());
        CollectDeviceInfo(key.Get());
    }
    UniqueHandle stop = rovezo::CreateAutoResetEvent();
    if (!stop) return;  // a thread that could not be stopped is not started
    m_hStopEvent = stop.Get();
    UniqueHandle thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &MonitorProc, this, 0, nullptr)));
    if (!thread) {
        m_hStopEvent = nullptr;
        return;
    }
    m_hStopEvent = stop.Release();
    m_hThread = thread.Release();
}

void CDeviceMonitor::StopMonitor() {
    UniqueHandle thread(m_hThread);
    UniqueHandle stop(m_hStopEvent);
    m_hThread = nullptr;
    if (stop) SetEvent(stop.Get());
    if (thread && WaitForSingleObject(thread.Get(), kStopWaitMs) != WAIT_OBJECT_0) {
        TerminateThread(thread.Get(), kForcedExitCode);
        WaitForSingleObject(thread.Get(), kStopWaitMs);  // the termination takes effect asynchronously
    }
    m_hStopEvent = nullptr;
}

unsigned int __stdcall CDeviceMonitor::MonitorProc(void* pParam) {
    CDeviceMonitor* self = static_cast<CDeviceMonitor*>(pParam);
    UniqueKey key(self->OpenDeviceKey());
    if (!key) {
        AfxMessageBox(L"Error: Cannot open device information key.", MB_ICONERROR | MB_OK);
        return 0;
    }
    UniqueHandle changed = rovezo::CreateAutoResetEvent();
    const HANDLE events[2] = {changed.Get(), self->m_hStopEvent};
    for (;;) {
        // Asked before the reading, so that a change made while it runs starts another cycle.
        RegNotifyChangeKeyValue(key.Get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed.Get(), TRUE);
        self->CollectDeviceInfo(key.Get());
        if (WaitForMultipleObjectsEx(2, events, FALSE, INFINITE, TRUE) != WAIT_OBJECT_0) break;
    }
    return 0;
}

HKEY CDeviceMonitor::OpenDeviceKey() {
    return rovezo::CreateKey(HKEY_LOCAL_MACHINE, rovezo::AppRegistryPath(L"ConMgr\\Device"), KEY_QUERY_VALUE | KEY_NOTIFY)
        .Release();
}

void CDeviceMonitor::CollectDeviceInfo(HKEY hKey) {
    CDeviceInfoArray arrNew;
    rovezo::RegValueEnumerator values(hKey, kValueNameChars, kValueDataBytes);
    while (values.Next()) {
        if (values.Type() != REG_SZ) continue;
        if (CDeviceInfo* pInfo = rovezo::ParseDeviceValue(values.Name(), values.Text())) arrNew.Add(pInfo);
    }
    CheckAndUpdate(arrNew);
}

void CDeviceMonitor::CheckAndUpdate(CDeviceInfoArray& arrNew) {
    rovezo::RemoveDuplicates(arrNew);
    CDeviceInfoArray arrGone, arrArrived;
    {
        CSingleLock lock(&m_csDeviceInfo, TRUE);
        std::vector<bool> known;
        rovezo::MatchDevices(arrNew, m_arrDeviceInfo, known, arrGone);
        m_arrDeviceInfo.Copy(arrNew);
        // The walk holds its own reference on each arrival: another reading may replace it meanwhile.
        for (INT_PTR i = 0; i < arrNew.GetSize(); ++i) {
            if (known[static_cast<size_t>(i)]) continue;
            arrNew[i]->InternalAddRef();
            arrArrived.Add(arrNew[i]);
        }
    }
    arrNew.RemoveAll();  // its records are the monitor's now

    CDeviceInfoArray arrFailed;
    rovezo::SendToWindows(m_arrCallbackWnd, m_csCallbackWnd, OVWM_PHONE_DEVICE_CHANGED, kDeviceGone, arrGone, arrFailed);
    KeepUntilDestroyed(arrFailed);
    ReleaseAll(arrGone);
    rovezo::SendToWindows(m_arrCallbackWnd, m_csCallbackWnd, OVWM_PHONE_DEVICE_CHANGED, kDeviceArrived, arrArrived,
                          arrFailed);
    KeepUntilDestroyed(arrFailed);
    ReleaseAll(arrArrived);
}

void CDeviceMonitor::KeepUntilDestroyed(const CDeviceInfoArray& arrRecords) {
    if (arrRecords.IsEmpty()) return;
    CSingleLock lock(&m_csDeviceInfo, TRUE);
    for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i) {
        arrRecords[i]->InternalAddRef();
        m_arrUnanswered.Add(arrRecords[i]);
    }
}
