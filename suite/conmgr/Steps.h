// The connection manager's steps, as given on its command line or one per line of a
// scenario file. Every step is checked completely before anything is written.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace conmgr {

// Limits of what the readers of the keys take whole: a model, and the other texts.
constexpr size_t kMaxModel = 63;
constexpr size_t kMaxText = 127;

enum class StepKind { Connect, Disconnect, Attach, Detach, Wait, Probe, Watch };

struct Step {
    StepKind kind = StepKind::Wait;
    std::wstring model;
    std::wstring sn;
    std::wstring device;
    std::wstring mtpModel;   // empty: not connected over MTP
    std::wstring phoneFile;  // full path, or empty
    int port = 0;
    std::vector<std::wstring> functions;  // the phone functions the phone has
    bool atCommands = false;              // the phone on the port speaks AT commands
    DWORD waitMs = 0;
    std::vector<int> ports;  // the ports a watch looks at
    DWORD everyMs = 0;       // a watch's pause between two looks
    DWORD forMs = 0;         // how long a watch lasts; 0: until the program is ended
    std::wstring text;       // the step as written, for the report
};

// One step from its tokens ("connect", "model=N970", ...). Relative phone files are
// taken from baseFolder. False, with the reason in rError, for a bad step.
bool ParseStep(const std::vector<std::wstring>& tokens, const std::wstring& baseFolder, Step& rStep,
               std::wstring& rError);

// Splits a scenario line at blanks; double quotes keep blanks inside a token and are
// dropped. False for an unterminated quote.
bool Tokenize(const std::wstring& line, std::vector<std::wstring>& rTokens, std::wstring& rError);

// All steps of a scenario file ("#" starts a comment line). False, with the file and
// line in rError, when the file cannot be read or any line is bad.
bool ParseScenario(const std::wstring& path, std::vector<Step>& rSteps, std::wstring& rError);

}  // namespace conmgr
