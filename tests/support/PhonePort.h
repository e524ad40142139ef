// A phone simulator of the test's own on a pseudo-terminal, mapped as a COM port of the
// Wine prefix with a number no other test holds, so that tests run side by side.
#pragma once

#include "AtChannel.h"

#include <string>
#include <vector>

namespace phone_testing {

// For benchmarks: no phone, but a host program that sends the file's bytes back for every
// line it receives.
struct RawBytes {
    std::wstring file;
};

class PhonePort {
public:
    // The simulator serves the phone file (a Windows path) with the options of its command line.
    explicit PhonePort(const std::wstring& phoneFile, const std::vector<std::wstring>& options = {});
    explicit PhonePort(const RawBytes& source);
    ~PhonePort();
    PhonePort(const PhonePort&) = delete;
    PhonePort& operator=(const PhonePort&) = delete;

    int Number() const { return m_number; }
    // Whether the simulator answered "AT" once started (a raw source: the port opened).
    bool Ready() const { return m_ready; }
    // Takes the terminal away, as if the phone were unplugged.
    void Unplug();

private:
    // Takes a free number and runs the port script with the command and its arguments.
    bool Start(const std::wstring& command, const std::wstring& arguments);
    void RunScript(const std::wstring& arguments) const;

    int m_number = 0;
    bool m_ready = false;
    bool m_plugged = false;
};

// A file of the source tree ("tests/phonesim/data/gammu.phone") by its Windows path.
std::wstring SourceFile(const std::wstring& relative);

// A fault option as a test name: "/DELAY:300@CPBR" as "DELAY_300_CPBR".
std::string FaultName(const std::wstring& option);

// The timing the tests give the client: short, so that a silent phone fails fast.
atphone::AtTiming TestTiming();

}  // namespace phone_testing
