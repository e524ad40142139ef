#include "KeyWriter.h"

#include "PhoneFunctions.h"
#include "core/Registry.h"
#include "core/RegistryEdit.h"

#include <algorithm>

namespace conmgr {

namespace {

using rovezo::UniqueKey;

bool Fail(std::wstring& rError, const std::wstring& why) {
    rError = why;
    return false;
}

bool OpenForWriting(HKEY root, const wchar_t* sub, UniqueKey& rKey, std::wstring& rError) {
    CString path = rovezo::AppRegistryPath(sub);
    rKey = rovezo::CreateKey(root, path, KEY_SET_VALUE);
    if (!rKey)
        return Fail(rError, std::wstring(L"cannot open ") + (root == HKEY_LOCAL_MACHINE ? L"HKLM\\" : L"HKCU\\") +
                                static_cast<const wchar_t*>(path) + L" for writing");
    return true;
}

bool WritePhoneFunctions(const Step& step, std::wstring& rError) {
    UniqueKey key;
    if (!OpenForWriting(HKEY_CURRENT_USER, L"PhoneFunc", key, rError)) return false;
    for (const wchar_t* name : kPhoneFunctions) {
        bool has = std::find(step.functions.begin(), step.functions.end(), name) != step.functions.end();
        if (!rovezo::WriteNumber(key.Get(), name, has ? 1 : 0)) return Fail(rError, L"cannot write PhoneFunc values");
    }
    return true;
}

// Online goes last on a connection and first on a disconnection, so that a reader
// never sees a connected phone with half of its values.
bool WriteCurrentPhone(const Step& step, bool online, std::wstring& rError) {
    UniqueKey key;
    if (!OpenForWriting(HKEY_CURRENT_USER, L"CurrentPhone", key, rError)) return false;
    HKEY h = key.Get();
    bool ok = online || rovezo::WriteNumber(h, L"Online", 0);
    ok = ok && rovezo::WriteText(h, L"Model", step.model.c_str()) &&
         rovezo::WriteText(h, L"MTPModel", step.mtpModel.c_str()) && rovezo::WriteText(h, L"SN", step.sn.c_str()) &&
         rovezo::WriteText(h, L"Device", step.device.c_str()) &&
         rovezo::WriteNumber(h, L"Port", static_cast<DWORD>(step.port)) &&
         rovezo::WriteNumber(h, L"MTPOnline", online && !step.mtpModel.empty() ? 1 : 0) &&
         rovezo::WriteText(h, suitecommon::kPhoneFileValue, step.phoneFile.c_str()) &&
         rovezo::WriteNumber(h, suitecommon::kAtCommandsValue, step.atCommands ? 1 : 0);
    ok = ok && (!online || rovezo::WriteNumber(h, L"Online", 1));
    return ok || Fail(rError, L"cannot write CurrentPhone values");
}

// Detaching a device that is not attached leaves the key as it should be: not an error.
bool DeleteIfPresent(HKEY hKey, const wchar_t* pszName) {
    DWORD bytes = 0;
    return rovezo::DeleteValue(hKey, pszName) || !rovezo::QueryValueSize(hKey, pszName, bytes);
}

bool WriteDevice(const Step& step, bool attach, std::wstring& rError) {
    UniqueKey key;
    if (!OpenForWriting(HKEY_LOCAL_MACHINE, L"ConMgr\\Device", key, rError)) return false;
    std::wstring name = std::to_wstring(step.port);
    bool ok = attach ? rovezo::WriteText(key.Get(), name.c_str(), (step.model + L";" + step.sn).c_str())
                     : DeleteIfPresent(key.Get(), name.c_str());
    return ok || Fail(rError, L"cannot write the device value " + name);
}

}  // namespace

bool ApplyStep(const Step& step, std::wstring& rError) {
    switch (step.kind) {
    case StepKind::Connect: return WritePhoneFunctions(step, rError) && WriteCurrentPhone(step, true, rError);
    case StepKind::Disconnect: return WriteCurrentPhone(Step(), false, rError);
    case StepKind::Attach: return WriteDevice(step, true, rError);
    case StepKind::Detach: return WriteDevice(step, false, rError);
    case StepKind::Wait: Sleep(step.waitMs); return true;
    case StepKind::Probe:
    case StepKind::Watch: break;  // they look at ports first: PortProbe.h
    }
    return Fail(rError, L"unknown step");
}

}  // namespace conmgr
