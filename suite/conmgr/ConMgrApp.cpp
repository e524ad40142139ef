// The connection manager stand-in: writes the connected phone, its phone functions and
// the attached devices into the registry, from its command line or a scenario file.
#include "KeyWriter.h"
#include "PhoneFunctions.h"
#include "PortProbe.h"
#include "ProgramArguments.h"
#include "RegistryKeyName.h"
#include "Steps.h"

#include <afxwin.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kDefaultRegistryKey = suitecommon::kSuiteRegistryKey;

enum ExitCode { kDone = 0, kBadInput = 1, kWriteFailed = 2, kNoPhone = 3 };

void PrintHelp(FILE* out) {
    std::fprintf(out,
                 "ConMgr: the connection manager stand-in. It writes the connected phone, its phone\n"
                 "functions and the attached devices into the keys the suite's applications watch.\n"
                 "\n"
                 "Usage: ConMgr [/KEY:<registry key>] <command> [<argument>...]\n"
                 "\n"
                 "Commands:\n"
                 "  connect model=<model> sn=<serial number> port=<0-255> [device=<text>]\n"
                 "          [mtp=<MTP model>] [phone=<phone file>] [func=<function>,...]\n"
                 "                      a phone connects: the phone function key, then \"CurrentPhone\"\n"
                 "  disconnect            the phone goes away: \"CurrentPhone\" says offline, values cleared\n"
                 "  attach port=<0-255> model=<model> sn=<serial number>\n"
                 "                      a device arrives in the device key\n"
                 "  detach port=<0-255>   the device on that port goes away\n"
                 "  probe port=<0-255> [device=<text>] [phone=<phone file>] [func=<function>,...]\n"
                 "                      opens COM<port> and asks the phone there for its maker, model\n"
                 "                      and serial number (AT+CGMI, AT+CGMM, AT+CGSN): a phone that\n"
                 "                      answers is attached and connected as by attach and connect, its\n"
                 "                      phonebook and SMS reached over the port; a port without one is\n"
                 "                      detached (and disconnected, if its phone was the connected one)\n"
                 "  watch ports=<n>,... [every=<ms>] [for=<ms>] [device=...] [phone=...] [func=...]\n"
                 "                      probes the ports every <ms> (1000) for <ms> (0: until ended):\n"
                 "                      phones that come are attached, the first one connected; phones\n"
                 "                      that stop answering are detached and disconnected\n"
                 "  wait <milliseconds>   pause (0 to 60000)\n"
                 "  run <scenario file>   the commands of the file, one per line; \"#\" starts a comment,\n"
                 "                      double quotes keep blanks in a value, relative phone files are\n"
                 "                      taken from the scenario's folder\n"
                 "  help                  this text\n"
                 "\n"
                 "Phone functions (func=):");
    for (const wchar_t* f : conmgr::kPhoneFunctions) std::fprintf(out, " %ls", f);
    std::fprintf(out,
                 "\n"
                 "The registry key defaults to \"%ls\". Every command and the whole scenario are\n"
                 "checked before anything is written.\n"
                 "Exit codes: 0 done, 1 bad command line, scenario or phone file (nothing written),\n"
                 "2 a key could not be written, 3 no phone answered a probe.\n",
                 kDefaultRegistryKey);
}

int BadInput(const std::wstring& why) {
    std::fprintf(stderr, "ConMgr: %ls\nRun \"ConMgr help\" for the commands.\n", why.c_str());
    return kBadInput;
}

class CConMgrApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_nExitCode = Run(suitecommon::ProgramArguments());
        std::fflush(stdout);
        std::fflush(stderr);
        return FALSE;
    }
    int ExitInstance() override { return m_nExitCode; }

private:
    int Run(std::vector<std::wstring> args) {
        std::wstring key = kDefaultRegistryKey;
        if (!args.empty() && args[0].compare(0, 5, L"/KEY:") == 0) {
            key = args[0].substr(5);
            args.erase(args.begin());
            if (!suitecommon::IsRegistryKeyName(key)) return BadInput(L"/KEY: needs a registry key name");
        }
        if (args.empty()) {
            PrintHelp(stderr);
            return kBadInput;
        }
        if (args[0] == L"help" || args[0] == L"/?") {
            PrintHelp(stdout);
            return kDone;
        }
        std::vector<conmgr::Step> steps;
        std::wstring why;
        if (args[0] == L"run") {
            if (args.size() != 2) return BadInput(L"run needs one scenario file");
            if (!conmgr::ParseScenario(args[1], steps, why)) return BadInput(why);
        } else {
            conmgr::Step step;
            if (!conmgr::ParseStep(args, L"", step, why)) return BadInput(why);
            steps.push_back(step);
        }
        SetRegistryKey(key.c_str());
        for (const conmgr::Step& step : steps) {
            std::printf("conmgr: %ls\n", step.text.c_str());
            std::fflush(stdout);
            const bool looks = step.kind == conmgr::StepKind::Probe || step.kind == conmgr::StepKind::Watch;
            const conmgr::ProbeResult result = !looks
                                                   ? (conmgr::ApplyStep(step, why) ? conmgr::ProbeResult::Connected
                                                                                   : conmgr::ProbeResult::WriteFailed)
                                               : step.kind == conmgr::StepKind::Probe ? conmgr::Probe(step, why)
                                                                                      : conmgr::Watch(step, why);
            if (result != conmgr::ProbeResult::Connected) {
                std::fprintf(stderr, "ConMgr: %ls\n", why.c_str());
                return result == conmgr::ProbeResult::NoPhone ? kNoPhone : kWriteFailed;
            }
        }
        return kDone;
    }

    int m_nExitCode = kDone;
};

CConMgrApp theApp;

}  // namespace
