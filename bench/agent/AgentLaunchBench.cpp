// CComnAgent::Load against a trivial agent, beside a bare CreateProcessW and wait of the
// same program with the same command line, alternating in one run. Prints the medians
// and their ratio.
#include <ROVezo/ROVezo.h>

#include "support/AgentTestSupport.h"
#include "support/TestApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

testing_support::CTestApp theApp;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool BareLaunch(const std::wstring& program, std::wstring line) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 101;
    agent_testing::UseStandInCommonFolder();
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    CWnd noWindow;
    // No phone connected: the family is R610. The line is the one Load builds.
    const std::wstring program = std::wstring(GetCommonPath() ^ CString(L"Util") ^ CString(L"PBLoadR610.exe"));
    const std::wstring line = program + L" /WND:0 /OP:Load /MEM:ALL";

    std::vector<double> library, bare;
    for (int i = -5; i < rounds; ++i) {  // the first five warm up
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        bool okLibrary = agent.Load(&noWindow, MOBILE_ALL);
        QueryPerformanceCounter(&t1);
        bool okBare = BareLaunch(program, line);
        QueryPerformanceCounter(&t2);
        if (!okLibrary || !okBare) {
            std::printf("launch failed: library %d, bare %d\n", okLibrary, okBare);
            return 1;
        }
        if (i < 0) continue;
        library.push_back(Milliseconds(t0, t1));
        bare.push_back(Milliseconds(t1, t2));
    }
    const double mLibrary = Median(library), mBare = Median(bare);
    std::printf(
        "rounds: %d\nbare CreateProcessW + wait: median %.2f ms\nCComnAgent::Load: median %.2f ms\n"
        "ratio: %.3f\n",
        rounds, mBare, mLibrary, mLibrary / mBare);
    theApp.DeleteRegistryKeys();
    return 0;
}
