// The phone devices attached to the PC, as the connection manager lists them under
// HKEY_LOCAL_MACHINE "Software\<application's registry key>\ConMgr\Device", and the
// window message "OVWM_PHONE_DEVICE_CHANGED" per device that arrives or goes away.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>
#include <afxmt.h>

#include <memory>

#include "Export.h"
#include "WindowMessages.h"

// One attached device. Reference counted: a new record holds one reference and the
// last InternalRelease() destroys it. Two records are equal when their models and
// their serial numbers are equal, case-sensitively; the port takes no part.
class ROVEZO_API CDeviceInfo : public CCmdTarget {
public:
    // Port 0, model and serial number empty.
    CDeviceInfo();
    ~CDeviceInfo() override;

    // The members below; the model as the connection manager wrote it, maker's prefix and all.
    unsigned int GetPort() const { return m_nPort; }
    const CString& GetModel() const { return m_strModel; }
    const CString& GetSN() const { return m_strSN; }

    // Same model and serial number, case-sensitively; the port takes no part.
    bool operator==(const CDeviceInfo& other) const;
    bool operator!=(const CDeviceInfo& other) const { return !(*this == other); }

    unsigned int m_nPort;  // below 256 in every record the monitor keeps
    CString m_strModel;    // the model text, with the maker's prefix
    CString m_strSN;       // the serial number
};

typedef CTypedPtrArray<CPtrArray, CDeviceInfo*> CDeviceInfoArray;

namespace rovezo {
// Stops the monitor thread of the one monitor if it was made; for the application's end.
void StopDeviceMonitor();
}  // namespace rovezo

// The process-wide device monitor; DeviceMonitor() is the only way to it.
//
// Messages: wParam 0 when the device arrived, (WPARAM)-1 when it went away; lParam
// points to the device's record. After each reading that differs, every registered
// window is told of every removal, then every window of every arrival, in the order of
// the readings. A device found again (on any port) gets no message and its new record.
//
// Lifetimes of records:
// - GetDeviceInfoArray() takes one reference on every record it hands out: the caller
//   owns those references and releases each record with InternalRelease() when done,
//   so a record stays valid however the device list changes meanwhile.
// - The record named by a message is valid while the message is handled. When a send
//   runs out of its 1000 ms, the message may still be handled later, so the monitor
//   keeps that record alive until a later send to the same window succeeds or the
//   window is gone. A send that fails at once (a window counted as hung) delivers
//   nothing and keeps nothing.
// - A reading may list any number of devices; every one of them is compared and told.
// - A reading made while the key changed is not compared: the key is read again, so a
//   device that stays is never told gone. A deleted key reads as no devices; the key is
//   opened again when it is created again.
class ROVEZO_API CDeviceMonitor {
public:
    ~CDeviceMonitor();

    // Appends the window if the handle names one; a window may be registered twice and
    // then gets every message twice. A window leaves the list when it no longer exists.
    void RegisterCallbackWindow(HWND hWnd);
    void RegisterCallbackWindow(CWnd* pWnd);

    // Overwrites the caller's array (without releasing what it held) with the current
    // records in order, each with a reference of the caller's (see above).
    void GetDeviceInfoArray(CDeviceInfoArray& arrDeviceInfo);

protected:
    // Reads the device key once and starts the monitor thread; called by the constructor.
    void StartMonitor();
    // Waits up to 3000 ms for the monitor thread, then ends it with exit code 0xFFFFFFFF.
    // The list keeps its last devices. ExitInstance and ExitROVezo call it before the
    // library is unloaded, where the thread can still end by itself.
    void StopMonitor();
    // Takes over the records of the fresh reading and tells the windows what changed.
    void CheckAndUpdate(CDeviceInfoArray& arrNew);
    // The device key, created when missing; null when it cannot be opened. The caller closes it.
    HKEY OpenDeviceKey();
    // Reads the key's device values into a fresh list and hands it to CheckAndUpdate.
    void CollectDeviceInfo(HKEY hKey);

    // For tests and benchmarks: the records kept for sends that ran out of time, and the
    // readings read again because the key changed while they were made.
    size_t UnansweredRecordCount();
    unsigned long OverlappedReadingCount() const;

    CArray<HWND, HWND> m_arrCallbackWnd;  // the registered windows, in the order of registration
    // The monitor thread and its stop event, owned by the monitor below and named here
    // while it runs.
    HANDLE m_hThread;
    HANDLE m_hStopEvent;
    CDeviceInfoArray m_arrDeviceInfo;
    CCriticalSection m_csDeviceInfo;
    // Guards m_arrCallbackWnd and the records kept for unanswered sends; never held across a send.
    CCriticalSection m_csCallbackWnd;

private:
    struct Monitor;
    CDeviceMonitor();
    CDeviceMonitor(const CDeviceMonitor&) = delete;
    CDeviceMonitor& operator=(const CDeviceMonitor&) = delete;

    std::unique_ptr<Monitor> m_pMonitor;

    friend ROVEZO_API CDeviceMonitor& DeviceMonitor();
    friend void rovezo::StopDeviceMonitor();
};

// The one device monitor, constructed on the first call, even when several threads
// make it at the same moment. The first call binds it to the machine-wide
// "Software\<registry key>\ConMgr\Device" for the rest of the process; made before the
// application object set its registry key, it writes a debug trace (OutputDebugString,
// "ROVezo: DeviceMonitor() was called before ...") and watches "Software\ConMgr\Device".
ROVEZO_API CDeviceMonitor& DeviceMonitor();
