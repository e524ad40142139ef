// AT commands over a serial port: one command, its information lines and its final
// result code, with a time limit on the phone's silence and a bounded number of retries.
#pragma once

#include "SerialPort.h"

#include <string>
#include <vector>

namespace atphone {

enum class AtResult {
    Ok,
    Error,     // "ERROR"
    CmeError,  // "+CME ERROR: <n>"
    CmsError,  // "+CMS ERROR: <n>"
    NoAnswer,  // silence for the whole time limit, on every try
    Nonsense,  // bytes came, but no final result code, on every try
    PortGone,  // the port failed: the phone was unplugged
};

struct AtReply {
    AtResult result = AtResult::NoAnswer;
    int errorCode = -1;              // the <n> of +CME/+CMS ERROR
    std::vector<std::string> lines;  // information lines, without the echo and empty lines
};

struct AtTiming {
    DWORD silenceMs = 3000;  // the longest pause allowed inside one answer
    int retries = 2;         // further tries after no answer or nonsense
};

class AtChannel {
public:
    AtChannel(SerialPort& port, const AtTiming& timing) : m_port(port), m_timing(timing) {}

    // Sends "<command>\r" and waits for its final result code, trying again as the timing says.
    AtReply Command(const std::string& command);
    // Sends the command, waits for the "> " prompt, then sends data and Ctrl-Z (AT+CMGW,
    // AT+CMGS); not retried, as the phone may have acted on it.
    AtReply CommandWithData(const std::string& command, const std::string& data);

private:
    AtReply Once(const std::string& command, const std::string* data);
    // Reads until a final result code (or, with a prompt wanted, "> "); the lines before it into rReply.
    bool Collect(const std::string& command, bool wantPrompt, AtReply& rReply);

    SerialPort& m_port;
    AtTiming m_timing;
    std::string m_pending;  // bytes read after the last complete line
};

// "OK", "ERROR", "+CME ERROR: 21" and so on, for reports.
std::string DescribeReply(const AtReply& reply);

}  // namespace atphone
