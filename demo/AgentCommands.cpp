/*
 * Holds the fixed table of agent commands and turns an entry into a call on the agent. A control's
 * identifier is looked up in the table; the entry found supplies the text for the log and decides
 * whether the agent loads or sends.
 */
#include "AgentCommands.h"

namespace demo {

namespace {

bool Always() { return true; }
bool HasOrganiser() { return CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr); }
bool HasSettings() { return CurrentPhone().SupportSetting(); }

const std::vector<AgentCommand> kCommands = {
    {kIdLoadPhonebook, L"Load &phonebook", L"load phonebook", AGENT_PHONEBOOK, AgentOperation::Load, &Always,
     ViewKind::Phonebook},
    {kIdLoadOrganiser, L"Load &organiser", L"load organiser", AGENT_ORGANISER, AgentOperation::Load, &HasOrganiser,
     ViewKind::Organiser},
    {kIdLoadSms, L"Load S&MS", L"load SMS", AGENT_SMS, AgentOperation::Load, &Always, ViewKind::Sms},
    {kIdSendSms, L"Se&nd SMS", L"send SMS", AGENT_SMS, AgentOperation::Send, &Always, ViewKind::Sms},
    {kIdLoadProfiles, L"Load p&rofiles", L"load profiles", AGENT_PROFILE, AgentOperation::Load, &HasSettings,
     ViewKind::Profiles},
};

}  // namespace

const std::vector<AgentCommand>& AgentCommands() { return kCommands; }

// The pointer leads into kCommands, which is never changed after its construction, so callers may
// keep it while a run goes on.
const AgentCommand* CommandOf(int nControlId) {
    for (const AgentCommand& command : kCommands)
        if (command.id == nControlId) return &command;
    return nullptr;
}

std::vector<const AgentCommand*> PhoneDataLoads() {
    // Each identifier named here needs its entry in kCommands, or the list would hold a null
    // pointer.
    return {CommandOf(kIdLoadPhonebook), CommandOf(kIdLoadSms), CommandOf(kIdLoadOrganiser)};
}

CString CallText(const AgentCommand& command, HWND hWnd) {
    CString text;
    // Window handles have 32 significant bits, so the cast loses nothing in a 64-bit build and
    // fits %X.
    const unsigned window = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hWnd));
    if (command.operation == AgentOperation::Load) text.Format(L"Load(window %X, MOBILE_ALL)", window);
    else text.Format(L"Send(window %X)", window);
    return text;
}

bool RunAgent(const AgentCommand& command, CComnAgent& agent, CWnd* pWnd) {
    return command.operation == AgentOperation::Load ? agent.Load(pWnd, MOBILE_ALL) : agent.Send(pWnd);
}

}  // namespace demo
