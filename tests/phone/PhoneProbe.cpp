/*
 * Gives the tests two views of the phone: a fresh reading of the key through the object's
 * protected reader, and the snapshot its public accessors report. The two agree once the monitor
 * has taken the last change. The other functions prepare the registry, and ConnectModel also waits
 * until its writes show in the snapshot.
 */
#include "PhoneProbe.h"

#include <winternl.h>

#include "PhoneRegistry.h"
#include "support/Wait.h"

namespace phone_test {

namespace {

// Names the protected reader through a derived class; never constructed.
struct Probe : CCurrentPhone {
    // Naming the member through Probe makes it accessible, yet the pointer has the type of a
    // CCurrentPhone member and so applies to the real object.
    static Reading Collect() {
        bool online = false, mtpOnline = false;
        unsigned char port = 0;
        // Preset so that a text the reader fails to set shows up in a comparison.
        CString model(L"unset"), sn(L"unset"), device(L"unset"), mtpModel(L"unset");
        (CurrentPhone().*(&Probe::CollectPhoneInfo))(online, port, model, sn, device, mtpOnline, mtpModel);
        return {online, port, model.GetString(), sn.GetString(), device.GetString(), mtpOnline, mtpModel.GetString()};
    }
    static HKEY Key() { return CurrentPhone().*(&Probe::m_hKey); }
    static std::vector<HWND> Windows() {
        CCurrentPhone& phone = CurrentPhone();
        // Held during the copy, because a registration on another thread can move the array's
        // storage.
        CSingleLock lock(&(phone.*(&Probe::m_csPhoneInfo)), TRUE);
        const CArray<HWND, HWND>& list = phone.*(&Probe::m_arrNotifyWnd);
        return std::vector<HWND>(list.GetData(), list.GetData() + list.GetSize());
    }
};

}  // namespace

std::string Narrow(const std::wstring& text) {
    std::string s;
    for (wchar_t c : text) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << "{online " << r.online << ", port " << r.port << ", model '" << Narrow(r.model) << "', sn '"
              << Narrow(r.sn) << "', device '" << Narrow(r.device) << "', mtp " << r.mtpOnline << " '"
              << Narrow(r.mtpModel) << "'}";
}

Reading CollectNow() { return Probe::Collect(); }

std::vector<HWND> RegisteredWindows() { return Probe::Windows(); }

ACCESS_MASK WatchedKeyRights() {
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    if (!Probe::Key() || NtQueryObject(Probe::Key(), ObjectBasicInformation, &info, sizeof info, nullptr) != 0)
        return 0;
    return info.GrantedAccess;
}

// The MTP members come from separate calls, so compare whole snapshots when no change is under
// way, as after a fence.
Reading Snapshot() {
    CCurrentPhone& phone = CurrentPhone();
    bool online = false;
    CurrentPhoneInfo info;
    phone.GetPhoneInfo(online, &info);
    return {online,
            info.nPort,
            info.strModel.GetString(),
            info.strSN.GetString(),
            info.strDevice.GetString(),
            phone.IsMTPOnline(),
            phone.GetMTPModel().GetString()};
}

void ClearCurrentPhoneValues() {
    for (const std::wstring& name : ValueNames(HKEY_CURRENT_USER, CurrentPhoneKey()))
        DeleteValue(HKEY_CURRENT_USER, CurrentPhoneKey(), name.c_str());
}

void SetPhoneFunc(const std::map<std::wstring, DWORD>& values) {
    // Deleted first so that no earlier number survives; an empty map leaves an empty key.
    DeleteKeyTree(HKEY_CURRENT_USER, PhoneFuncKey());
    CreateKey(HKEY_CURRENT_USER, PhoneFuncKey());
    for (const auto& [name, value] : values) WriteNumber(HKEY_CURRENT_USER, PhoneFuncKey(), name.c_str(), value);
}

bool ConnectModel(const std::wstring& model, DWORD online) {
    static int serial = 0;
    const std::wstring marker = L"serial-" + std::to_wstring(++serial);
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Model", model);
    WriteNumber(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Online", online);
    // Written last, so waiting for it covers the other two values. The counter makes it a change
    // even when the model stays the same.
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"SN", marker);
    return testing_support::WaitUntil([&] { return Snapshot().sn == marker; }, 10000);
}

}  // namespace phone_test
