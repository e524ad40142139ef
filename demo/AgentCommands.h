// The agent operations the demo runs: the ones the window offers as buttons, and the
// load of a phone's data when a new phone comes online.
#pragma once

#include "ControlIds.h"
#include "DatabaseReport.h"

#include <ROVezo/ROVezo.h>

#include <vector>

namespace demo {

enum class AgentOperation { Load, Send };

struct AgentCommand {
    ControlId id;          // its button
    const wchar_t* label;  // the button's text, with its mnemonic
    const wchar_t* what;   // "load phonebook": what the log and the status line call it
    ComnAgentType type;
    AgentOperation operation;
    bool (*supported)();  // whether the connected phone has it, beside being online
    ViewKind view;        // the table the run changes
};

const std::vector<AgentCommand>& AgentCommands();

// The command of a button; null for another control.
const AgentCommand* CommandOf(int nControlId);

// What a newly connected phone gets loaded, in this order: the phonebook, the SMS, and
// the organiser when the phone has organiser kinds.
std::vector<const AgentCommand*> PhoneDataLoads();

// "Load(window 1A2B, MOBILE_ALL)", as the log tells the call.
CString CallText(const AgentCommand& command, HWND hWnd);

// Runs the command's agent program for the window and waits for it; true when it succeeded.
bool RunAgent(const AgentCommand& command, CComnAgent& agent, CWnd* pWnd);

}  // namespace demo
