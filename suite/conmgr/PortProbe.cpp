#include "PortProbe.h"

#include "KeyWriter.h"
#include "AtPhone.h"
#include "SerialPort.h"
#include "core/Registry.h"

#include <cstdio>
#include <map>

namespace conmgr {

namespace {

// A probe waits less than the agents do: a port without a phone should not hold the watch long.
constexpr atphone::AtTiming kProbeTiming{1000, 1};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The phone's identity; false with the reason when nothing on the port answers as a phone.
// rBusy: the port is held by another program (an agent at work), so nothing can be told.
bool Identify(int port, atphone::PhoneIdentity& rIdentity, std::wstring& rWhy, bool& rBusy) {
    atphone::SerialPort serial;
    DWORD error = 0;
    rBusy = false;
    if (!serial.Open(port, error)) {
        rBusy = error == ERROR_ACCESS_DENIED;
        rWhy = L"cannot open COM" + std::to_wstring(port) + L" (error " + std::to_wstring(error) + L")";
        return false;
    }
    atphone::AtChannel channel(serial, kProbeTiming);
    atphone::AtPhone phone(channel);
    if (phone.Start() && phone.Identify(rIdentity) && !rIdentity.model.empty() && !rIdentity.serial.empty())
        return true;
    rWhy = L"no phone answers on COM" + std::to_wstring(port) + L": " + Wide(phone.Failure().Describe());
    return false;
}

// A text cut to what the keys' readers take, never inside a surrogate pair, without the
// blanks the cut leaves at its end.
std::wstring CutTo(std::wstring text, size_t maxChars) {
    if (text.size() <= maxChars) return text;
    text.resize(maxChars);
    if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

// The steps that "attach" and "connect" would be for the phone found.
void FoundSteps(const Step& probe, int port, const atphone::PhoneIdentity& id, Step& rAttach, Step& rConnect) {
    rConnect = probe;
    rConnect.kind = StepKind::Connect;
    rConnect.port = port;
    rConnect.model = CutTo(id.maker.empty() ? id.model : id.maker + L" " + id.model, kMaxModel);
    rConnect.sn = CutTo(id.serial, kMaxText);
    rConnect.atCommands = true;
    if (rConnect.device.empty()) rConnect.device = L"AT phone on COM" + std::to_wstring(port);
    rAttach = Step();
    rAttach.kind = StepKind::Attach;
    rAttach.port = port;
    rAttach.model = CutTo(id.model, kMaxModel);
    rAttach.sn = rConnect.sn;
}

bool Gone(int port, bool wasConnected, std::wstring& rError) {
    Step detach;
    detach.kind = StepKind::Detach;
    detach.port = port;
    Step disconnect;
    disconnect.kind = StepKind::Disconnect;
    return ApplyStep(detach, rError) && (!wasConnected || ApplyStep(disconnect, rError));
}

// The model and serial number texts the device key takes: no ";" in them.
bool FitsDeviceKey(const atphone::PhoneIdentity& id) {
    return id.model.find(L';') == std::wstring::npos && id.serial.find(L';') == std::wstring::npos;
}

// Whether the connected phone is the AT phone on the port.
bool ConnectedOn(int port) {
    rovezo::UniqueKey key = rovezo::OpenKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"),
                                            KEY_QUERY_VALUE);
    DWORD online = 0, connected = 0, atCommands = 0;
    return rovezo::ReadNumber(key.Get(), L"Online", online) && rovezo::ReadNumber(key.Get(), L"Port", connected) &&
           rovezo::ReadNumber(key.Get(), suitecommon::kAtCommandsValue, atCommands) && online && atCommands &&
           connected == static_cast<DWORD>(port);
}

void Report(const std::wstring& text) {
    std::printf("conmgr: %ls\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

ProbeResult Probe(const Step& step, std::wstring& rError) {
    atphone::PhoneIdentity id;
    std::wstring why;
    bool busy = false;
    if (!Identify(step.port, id, why, busy) || !FitsDeviceKey(id)) {
        rError = why.empty() ? L"the phone on COM" + std::to_wstring(step.port) + L" names itself with unusable texts"
                             : why;
        return Gone(step.port, ConnectedOn(step.port), rError) ? ProbeResult::NoPhone : ProbeResult::WriteFailed;
    }
    Step attach, connect;
    FoundSteps(step, step.port, id, attach, connect);
    Report(L"found " + connect.model + L" (" + connect.sn + L") on COM" + std::to_wstring(step.port));
    return ApplyStep(attach, rError) && ApplyStep(connect, rError) ? ProbeResult::Connected : ProbeResult::WriteFailed;
}

ProbeResult Watch(const Step& step, std::wstring& rError) {
    std::map<int, bool> present;  // port: a phone answered there at the last look
    int connectedPort = -1;
    const DWORD start = GetTickCount();
    for (;;) {
        for (int port : step.ports) {
            atphone::PhoneIdentity id;
            std::wstring why;
            bool busy = false;
            const bool answers = Identify(port, id, why, busy) && FitsDeviceKey(id);
            if (busy || answers == present[port]) continue;
            present[port] = answers;
            if (!answers) {
                Report(L"the phone on COM" + std::to_wstring(port) + L" is gone: " + why);
                if (!Gone(port, port == connectedPort, rError)) return ProbeResult::WriteFailed;
                if (port == connectedPort) connectedPort = -1;
                continue;
            }
            Step attach, connect;
            FoundSteps(step, port, id, attach, connect);
            Report(L"found " + connect.model + L" (" + connect.sn + L") on COM" + std::to_wstring(port));
            if (!ApplyStep(attach, rError)) return ProbeResult::WriteFailed;
            if (connectedPort < 0) {
                if (!ApplyStep(connect, rError)) return ProbeResult::WriteFailed;
                connectedPort = port;
            }
        }
        if (step.forMs && GetTickCount() - start >= step.forMs) return ProbeResult::Connected;
        Sleep(step.everyMs);
    }
}

}  // namespace conmgr
