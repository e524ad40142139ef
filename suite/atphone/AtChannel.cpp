#include "AtChannel.h"

#include "AtParameters.h"

namespace atphone {

namespace {

constexpr char kCtrlZ = 0x1A;

// What follows the line of an unsolicited result code.
enum class Follows {
    Nothing,
    Line,            // a message or broadcast delivered at once: its PDU or text
    LineAfterCount,  // a status report: a PDU line in PDU mode, where the code gives only its length
};

// The unsolicited result codes of 27.007 and 27.005 (a code without a colon is a whole line).
struct UnsolicitedCode {
    const char* start;
    Follows follows;
};
constexpr UnsolicitedCode kUnsolicitedCodes[] = {
    {"RING", Follows::Nothing},    {"+CRING:", Follows::Nothing},      {"+CLIP:", Follows::Nothing},
    {"+CCWA:", Follows::Nothing},  {"+CREG:", Follows::Nothing},       {"+CGREG:", Follows::Nothing},
    {"+CEREG:", Follows::Nothing}, {"+CIEV:", Follows::Nothing},       {"+CUSD:", Follows::Nothing},
    {"+CSSI:", Follows::Nothing},  {"+CSSU:", Follows::Nothing},       {"+CTZV:", Follows::Nothing},
    {"+CTZE:", Follows::Nothing},  {"+CGEV:", Follows::Nothing},       {"+CMTI:", Follows::Nothing},
    {"+CDSI:", Follows::Nothing},  {"+CBMI:", Follows::Nothing},       {"+CMT:", Follows::Line},
    {"+CBM:", Follows::Line},      {"+CDS:", Follows::LineAfterCount},
};

bool FinalResult(const std::string& line, AtReply& rReply) {
    std::string rest;
    if (line == "OK") rReply.result = AtResult::Ok;
    else if (line == "ERROR") rReply.result = AtResult::Error;
    else if (AfterPrefix(line, "+CME ERROR:", rest)) rReply.result = AtResult::CmeError;
    else if (AfterPrefix(line, "+CMS ERROR:", rest)) rReply.result = AtResult::CmsError;
    else return false;
    int code = -1;
    if (!rest.empty() && ParseAtNumber(AtParameter{rest, false}, code)) rReply.errorCode = code;
    return true;
}

// Whether the command line names the code's command ("+CREG" in "AT+CREG?"): then the
// line is the command's own information, not unsolicited.
bool NamedBy(const std::string& command, const std::string& code) {
    const std::string name = code.substr(0, code.size() - 1);
    for (size_t at = command.find(name); at != std::string::npos; at = command.find(name, at + 1)) {
        const size_t after = at + name.size();
        if (after == command.size() || command[after] == '=' || command[after] == '?' || command[after] == ';')
            return true;
    }
    return false;
}

// Whether the line is an unsolicited result code; rFollowing: the lines that belong to it.
bool Unsolicited(const std::string& line, const std::string& command, int& rFollowing) {
    for (const UnsolicitedCode& code : kUnsolicitedCodes) {
        const std::string start = code.start;
        if (start.back() != ':') {
            if (line != start) continue;
        } else if (line.compare(0, start.size(), start) != 0 || NamedBy(command, start)) {
            continue;
        }
        std::vector<AtParameter> p;
        const bool countOnly = SplitAtParameters(line.substr(start.size()), p) && p.size() == 1 && !p[0].quoted;
        rFollowing = code.follows == Follows::Line || (code.follows == Follows::LineAfterCount && countOnly) ? 1 : 0;
        return true;
    }
    return false;
}

bool Retried(AtResult result) { return result == AtResult::NoAnswer || result == AtResult::Nonsense; }

// Where the line that starts at from ends: at CR or LF, except that in an information
// response ("+CPBR: ...") a lone CR or LF inside a quoted field is part of its text (a
// name or a message may hold one). CR LF ends the line even there, so that a stray quote
// costs no more than its own line. npos: the line is not complete yet.
size_t LineEnd(const std::string& pending, size_t from) {
    const bool fields = from < pending.size() && pending[from] == '+';
    bool quoted = false;
    for (size_t i = from; i < pending.size(); ++i) {
        const char c = pending[i];
        if (c == '"' && fields) quoted = !quoted;
        if (c != '\r' && c != '\n') continue;
        if (!quoted) return i;
        if (c == '\r' && i + 1 == pending.size()) return std::string::npos;
        if (c == '\r' && pending[i + 1] == '\n') return i;
    }
    return std::string::npos;
}

}  // namespace

AtReply AtChannel::Command(const std::string& command, size_t answerBytes) {
    AtReply reply = Once(command, nullptr, answerBytes);
    bool sent = reply.sent;
    for (int retry = 0; retry < m_timing.retries && Retried(reply.result); ++retry) {
        if (!Resynchronise(answerBytes, reply)) break;
        reply = Once(command, nullptr, answerBytes);
        sent = sent || reply.sent;
    }
    reply.sent = sent;
    return reply;
}

AtReply AtChannel::CommandWithData(const std::string& command, const std::string& data, size_t answerBytes) {
    return Once(command, &data, answerBytes);
}

AtReply AtChannel::Once(const std::string& command, const std::string* data, size_t answerBytes) {
    AtReply reply;
    size_t budget = answerBytes;
    m_pending.clear();
    m_link.DropInput();
    if (!m_link.Write(command + "\r")) {
        reply.result = AtResult::PortGone;
        return reply;
    }
    // With data the phone acts only once the data has come.
    reply.sent = !data;
    if (!Collect(command, data != nullptr, budget, reply) || !data) return reply;
    if (!m_link.Write(*data + kCtrlZ)) {
        reply.result = AtResult::PortGone;
        return reply;
    }
    reply.sent = true;
    Collect(command, false, budget, reply);
    return reply;
}

bool AtChannel::Resynchronise(size_t answerBytes, AtReply& rFailure) {
    // What is still coming of the answer given up on, until the phone is silent for the
    // limit; after silence on the whole try nothing is coming but a late answer, which the
    // wait for "AT" takes as the tail it is.
    size_t budget = answerBytes;
    while (rFailure.result == AtResult::Nonsense) {
        m_pending.clear();
        if (!m_link.Read(m_pending, m_timing.silenceMs)) {
            rFailure.result = AtResult::PortGone;
            return false;
        }
        if (m_pending.empty()) break;
        if (m_pending.size() > budget) return false;
        budget -= m_pending.size();
    }
    // A tail that still comes ends in its own final result code after lines of its own;
    // the "OK" of "AT" comes alone.
    if (!m_link.Write("AT\r")) {
        rFailure.result = AtResult::PortGone;
        return false;
    }
    budget = answerBytes + kShortAnswerBytes;
    for (;;) {
        AtReply answer;
        if (!Collect("AT", false, budget, answer)) {
            if (answer.result == AtResult::PortGone) rFailure.result = AtResult::PortGone;
            return false;
        }
        if (answer.result == AtResult::Ok && answer.lines.empty()) return true;
    }
}

bool AtChannel::Collect(const std::string& command, bool wantPrompt, size_t& rBudget, AtReply& rReply) {
    bool heard = false;
    int following = 0;  // lines still to come of an unsolicited result code
    for (;;) {
        size_t taken = 0, end;
        while ((end = LineEnd(m_pending, taken)) != std::string::npos) {
            std::string line = m_pending.substr(taken, end - taken);
            taken = end + 1;
            if (line.empty()) continue;
            if (following > 0) {
                --following;
                rReply.unsolicited.push_back(std::move(line));
            } else if (line == command) {
                continue;  // the echo
            } else if (FinalResult(line, rReply)) {
                m_pending.erase(0, taken);
                return !wantPrompt;
            } else if (Unsolicited(line, command, following)) {
                rReply.unsolicited.push_back(std::move(line));
            } else {
                rReply.lines.push_back(std::move(line));
            }
        }
        m_pending.erase(0, taken);
        if (wantPrompt && m_pending.compare(0, 2, "> ") == 0) {
            m_pending.erase(0, 2);
            return true;
        }
        const size_t before = m_pending.size();
        if (!m_link.Read(m_pending, m_timing.silenceMs)) {
            rReply.result = AtResult::PortGone;
            return false;
        }
        const size_t got = m_pending.size() - before;
        heard = heard || got > 0;
        if (got == 0 || got > rBudget) {
            rReply.result = heard ? AtResult::Nonsense : AtResult::NoAnswer;
            return false;
        }
        rBudget -= got;
    }
}

std::string DescribeReply(const AtReply& reply) {
    const std::string code = std::to_string(reply.errorCode);
    switch (reply.result) {
    case AtResult::Ok: return "OK";
    case AtResult::Error: return "ERROR";
    case AtResult::CmeError: return "+CME ERROR: " + code;
    case AtResult::CmsError: return "+CMS ERROR: " + code;
    case AtResult::NoAnswer: return "no answer";
    case AtResult::Nonsense: return "an answer without a result code";
    case AtResult::PortGone: return "the port went away";
    }
    return "";
}

}  // namespace atphone
