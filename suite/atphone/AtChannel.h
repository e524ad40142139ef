// AT commands over a byte link: one command, its information lines and its final result
// code, with a time limit on the phone's silence, a bound on the answer's size and a
// bounded number of retries. Unsolicited result codes (a call, a new SMS, the network)
// that arrive inside an answer are set aside.
#pragma once

#include "ByteLink.h"

#include <string>
#include <vector>

namespace atphone {

enum class AtResult {
    Ok,
    Error,     // "ERROR"
    CmeError,  // "+CME ERROR: <n>"
    CmsError,  // "+CMS ERROR: <n>"
    NoAnswer,  // silence for the whole time limit, on every try
    Nonsense,  // bytes came, but no final result code within the answer's bound, on every try
    PortGone,  // the link failed: the phone was unplugged
};

struct AtReply {
    AtResult result = AtResult::NoAnswer;
    int errorCode = -1;                    // the <n> of +CME/+CMS ERROR
    std::vector<std::string> lines;        // information lines, without the echo and empty lines
    std::vector<std::string> unsolicited;  // unsolicited result codes that came inside the answer
    // The command went out whole: whatever the result, the phone may have carried it out.
    bool sent = false;
};

struct AtTiming {
    DWORD silenceMs = 3000;  // the longest pause allowed inside one answer
    int retries = 2;         // further tries after no answer or nonsense
};

// The most an answer of one short line or a few (identity, settings, ranges, one record) holds.
constexpr size_t kShortAnswerBytes = 4096;

class AtChannel {
public:
    AtChannel(ByteLink& link, const AtTiming& timing) : m_link(link), m_timing(timing) {}

    // Sends "<command>\r" and waits for its final result code. No answer or nonsense is
    // tried again, each time after the link is back in step (what is still coming drained,
    // "AT" answered by its own "OK"), so that a retry never takes part of an earlier answer.
    // An answer longer than answerBytes is nonsense.
    AtReply Command(const std::string& command, size_t answerBytes = kShortAnswerBytes);
    // Sends the command, waits for the "> " prompt, then sends data and Ctrl-Z (AT+CMGW,
    // AT+CMGS); not retried, as the phone may have acted on it.
    AtReply CommandWithData(const std::string& command, const std::string& data,
                            size_t answerBytes = kShortAnswerBytes);

private:
    AtReply Once(const std::string& command, const std::string* data, size_t answerBytes);
    // Reads until a final result code (or, with a prompt wanted, "> "); the lines before it
    // into rReply. rBudget: the bytes the answer may still take.
    bool Collect(const std::string& command, bool wantPrompt, size_t& rBudget, AtReply& rReply);
    // Drains what the phone still sends, then "AT" until an "OK" that answers it alone.
    bool Resynchronise(size_t answerBytes, AtReply& rFailure);

    ByteLink& m_link;
    AtTiming m_timing;
    std::string m_pending;  // bytes read and not yet taken as lines
};

// "OK", "ERROR", "+CME ERROR: 21" and so on, for reports.
std::string DescribeReply(const AtReply& reply);

}  // namespace atphone
