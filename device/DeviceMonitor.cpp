#include "ROVezo/DeviceMonitor.h"

#include <atomic>

#include "core/AppKeyCheck.h"
#include "core/Registry.h"
#include "DeviceListDiff.h"
#include "DeviceMonitorState.h"
#include "DeviceValue.h"
#include "WindowWalk.h"

using rovezo::DeviceRefs;
using rovezo::UniqueKey;

namespace {

constexpr REGSAM kDeviceKeyRights = KEY_QUERY_VALUE | KEY_NOTIFY;
constexpr WPARAM kDeviceArrived = 0;
constexpr WPARAM kDeviceGone = static_cast<WPARAM>(-1);

CString DeviceKeyPath() { return rovezo::AppRegistryPath(L"ConMgr\\Device"); }

}  // namespace

namespace {
// Set once the monitor is made, so that the application's end can stop it without making it.
std::atomic<CDeviceMonitor*> g_pMade{nullptr};
}  // namespace

void rovezo::StopDeviceMonitor() {
    if (CDeviceMonitor* pMonitor = g_pMade.load()) pMonitor->StopMonitor();
}

CDeviceMonitor& DeviceMonitor() {
    [[maybe_unused]] static const bool keyWasSet = rovezo::CheckAppRegistryKey(L"DeviceMonitor()", L"ConMgr\\Device");
    static CDeviceMonitor monitor;
    return monitor;
}

CDeviceMonitor::Monitor::Monitor(CDeviceMonitor& monitor)
    : deviceKey(HKEY_LOCAL_MACHINE, DeviceKeyPath(), kDeviceKeyRights), reader(monitor) {
    watcher.Watch(deviceKey, reader);
}

void CDeviceMonitor::Monitor::DeviceReader::Read(HKEY hKey) { m_reading = rovezo::ReadDeviceValues(hKey); }

void CDeviceMonitor::Monitor::DeviceReader::Take() {
    CDeviceInfoArray arrNew;
    rovezo::ReleaseInto(m_reading, arrNew);
    m_monitor.CheckAndUpdate(arrNew);
}

CDeviceMonitor::CDeviceMonitor()
    : m_hThread(nullptr), m_hStopEvent(nullptr), m_pMonitor(std::make_unique<Monitor>(*this)) {
    StartMonitor();
    g_pMade = this;
}

CDeviceMonitor::~CDeviceMonitor() {
    g_pMade = nullptr;
    StopMonitor();
    // A thread ended by force (or by the end of the process) inside a lock may have left
    // the lists half changed: their records are then left to the process's end, not waited for.
    if (!TryEnterCriticalSection(&m_csDeviceInfo.m_sect)) {
        (void)m_pMonitor.release();
        return;
    }
    if (TryEnterCriticalSection(&m_csCallbackWnd.m_sect)) {
        const DeviceRefs released = rovezo::AdoptAll(m_arrDeviceInfo);
        m_pMonitor.reset();
        LeaveCriticalSection(&m_csCallbackWnd.m_sect);
    } else {
        (void)m_pMonitor.release();
    }
    LeaveCriticalSection(&m_csDeviceInfo.m_sect);
}

void CDeviceMonitor::RegisterCallbackWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) return;
    CSingleLock lock(&m_csCallbackWnd, TRUE);
    m_arrCallbackWnd.Add(hWnd);
}

void CDeviceMonitor::RegisterCallbackWindow(CWnd* pWnd) {
    RegisterCallbackWindow(pWnd ? pWnd->GetSafeHwnd() : nullptr);
}

void CDeviceMonitor::GetDeviceInfoArray(CDeviceInfoArray& arrDeviceInfo) {
    CSingleLock lock(&m_csDeviceInfo, TRUE);
    arrDeviceInfo.SetSize(m_arrDeviceInfo.GetSize());
    // Each with a reference of the caller's.
    for (INT_PTR i = 0; i < m_arrDeviceInfo.GetSize(); ++i)
        arrDeviceInfo[i] = rovezo::DeviceRef::Share(m_arrDeviceInfo[i]).Release();
}

void CDeviceMonitor::StartMonitor() {
    CollectDeviceInfo(UniqueKey(OpenDeviceKey()).Get());
    // The thread opens the key again for itself and watches it.
    const bool started = m_pMonitor->watcher.Start([this] {
        HKEY hKey = OpenDeviceKey();
        if (!hKey) {
            AfxMessageBox(L"Error: Cannot open device information key.", MB_ICONERROR | MB_OK);
            return false;
        }
        m_pMonitor->deviceKey.Adopt(hKey);
        return true;
    });
    if (!started) return;
    m_hThread = m_pMonitor->watcher.Thread();
    m_hStopEvent = m_pMonitor->watcher.StopEvent();
}

void CDeviceMonitor::StopMonitor() {
    m_pMonitor->watcher.Stop();
    m_hThread = nullptr;
    m_hStopEvent = nullptr;
    m_pMonitor->deviceKey.Close();
}

HKEY CDeviceMonitor::OpenDeviceKey() {
    return rovezo::CreateKey(HKEY_LOCAL_MACHINE, DeviceKeyPath(), kDeviceKeyRights).Release();
}

void CDeviceMonitor::CollectDeviceInfo(HKEY hKey) {
    Monitor::DeviceReader reader(*this);
    reader.Read(hKey);
    reader.Take();
}

void CDeviceMonitor::CheckAndUpdate(CDeviceInfoArray& arrNew) {
    DeviceRefs fresh = rovezo::AdoptAll(arrNew);
    rovezo::RemoveDuplicates(fresh);
    DeviceRefs gone, arrived;
    {
        CSingleLock lock(&m_csDeviceInfo, TRUE);
        // The records of devices found again go with this list: each keeps its fresh record.
        const DeviceRefs current = rovezo::AdoptAll(m_arrDeviceInfo);
        const std::vector<bool> known = rovezo::MatchDevices(fresh, current, gone);
        // The walk holds its own reference on each arrival: another reading may replace it meanwhile.
        for (size_t i = 0; i < fresh.size(); ++i)
            if (!known[i]) arrived.push_back(fresh[i]);
        rovezo::ReleaseInto(fresh, m_arrDeviceInfo);
    }

    rovezo::UnansweredSends& unanswered = m_pMonitor->unanswered;
    rovezo::SendToWindows(m_arrCallbackWnd, m_csCallbackWnd, unanswered, OVWM_PHONE_DEVICE_CHANGED, kDeviceGone, gone);
    gone.clear();
    rovezo::SendToWindows(m_arrCallbackWnd, m_csCallbackWnd, unanswered, OVWM_PHONE_DEVICE_CHANGED, kDeviceArrived,
                          arrived);
}

size_t CDeviceMonitor::UnansweredRecordCount() {
    CSingleLock lock(&m_csCallbackWnd, TRUE);
    return m_pMonitor->unanswered.Count();
}

unsigned long CDeviceMonitor::OverlappedReadingCount() const { return m_pMonitor->watcher.OverlappedReadings(); }
