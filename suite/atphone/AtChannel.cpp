#include "AtChannel.h"

#include "AtParameters.h"

namespace atphone {

namespace {

constexpr char kCtrlZ = 0x1A;
// An answer longer than this is no phone's: a line that never ends or endless noise.
constexpr size_t kMaxAnswerBytes = 8 * 1024 * 1024;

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

}  // namespace

AtReply AtChannel::Command(const std::string& command) {
    AtReply reply;
    for (int attempt = 0; attempt <= m_timing.retries; ++attempt) {
        reply = Once(command, nullptr);
        if (reply.result != AtResult::NoAnswer && reply.result != AtResult::Nonsense) break;
    }
    return reply;
}

AtReply AtChannel::CommandWithData(const std::string& command, const std::string& data) { return Once(command, &data); }

AtReply AtChannel::Once(const std::string& command, const std::string* data) {
    AtReply reply;
    m_pending.clear();
    m_port.DropInput();
    if (!m_port.Write(command + "\r")) {
        reply.result = AtResult::PortGone;
        return reply;
    }
    if (!Collect(command, data != nullptr, reply) || !data) return reply;
    if (!m_port.Write(*data + kCtrlZ)) {
        reply.result = AtResult::PortGone;
        return reply;
    }
    Collect(command, false, reply);
    return reply;
}

bool AtChannel::Collect(const std::string& command, bool wantPrompt, AtReply& rReply) {
    size_t heard = 0;
    for (;;) {
        size_t end;
        while ((end = m_pending.find_first_of("\r\n")) != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (line.empty() || line == command) continue;
            if (FinalResult(line, rReply)) return !wantPrompt;
            rReply.lines.push_back(line);
        }
        if (wantPrompt && m_pending.compare(0, 2, "> ") == 0) {
            m_pending.clear();
            return true;
        }
        const size_t before = m_pending.size();
        if (!m_port.Read(m_pending, m_timing.silenceMs)) {
            rReply.result = AtResult::PortGone;
            return false;
        }
        heard += m_pending.size() - before;
        if (m_pending.size() == before || heard > kMaxAnswerBytes) {
            rReply.result = heard > 0 ? AtResult::Nonsense : AtResult::NoAnswer;
            return false;
        }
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
