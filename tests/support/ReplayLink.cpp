#include "ReplayLink.h"

#include <algorithm>
#include <cstdio>

namespace phone_testing {

namespace {

// A read takes at most what a port's input buffer holds.
constexpr size_t kReadChunk = 65536;

bool Unescape(const std::string& text, std::string& rBytes) {
    rBytes.clear();
    rBytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            rBytes += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case 'r': rBytes += '\r'; break;
        case 'n': rBytes += '\n'; break;
        case 'z': rBytes += '\x1A'; break;
        case 'e': rBytes += '\x1B'; break;
        case '\\': rBytes += '\\'; break;
        case 'x': {
            const std::string hex = text.substr(i + 1, 2);
            if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            rBytes += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Bytes as the conversation writes them, cut short when long.
std::string Shown(const std::string& bytes) {
    std::string shown;
    for (char c : bytes.substr(0, 200)) {
        if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else if (c == '\x1A') shown += "\\z";
        else if (c == '\x1B') shown += "\\e";
        else if (c == '\\') shown += "\\\\";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", static_cast<unsigned char>(c));
            shown += hex;
        } else {
            shown += c;
        }
    }
    return "\"" + shown + (bytes.size() > 200 ? "...\"" : "\"");
}

// The text after a step's marker: the marker's one blank is not part of it.
std::string After(const std::string& line, size_t marker) {
    return line.substr(std::min(line.size(), marker + (line.size() > marker && line[marker] == ' ' ? 1 : 0)));
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

}  // namespace

ReplayLink::ReplayLink(const std::string& conversation) {
    size_t number = 0;
    for (size_t at = 0; at <= conversation.size();) {
        size_t end = conversation.find('\n', at);
        if (end == std::string::npos) end = conversation.size();
        std::string line = conversation.substr(at, end - at);
        at = end + 1;
        ++number;
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.empty() || line[0] == '#') continue;
        Step step{Kind::Bytes, "", 0, m_sends.size()};
        bool ok = true, send = false;
        if (StartsWith(line, "<<")) {
            ok = Unescape(After(line, 2), step.bytes);
        } else if (StartsWith(line, "<")) {
            ok = Unescape(After(line, 1), step.bytes);
            step.bytes = "\r\n" + step.bytes + "\r\n";
        } else if (StartsWith(line, ">")) {
            send = true;
            ok = Unescape(After(line, 1), step.bytes);
            if (step.bytes.empty() || (step.bytes.back() != '\x1A' && step.bytes.back() != '\x1B')) step.bytes += '\r';
        } else if (StartsWith(line, "pause ")) {
            step.kind = Kind::Pause;
            const std::string ms = line.substr(6);
            ok = !ms.empty() && ms.size() <= 9 && ms.find_first_not_of("0123456789") == std::string::npos;
            if (ok) step.ms = static_cast<DWORD>(std::stoul(ms));
        } else if (line == "gone") {
            step.kind = Kind::Gone;
        } else {
            ok = false;
        }
        if (!ok) m_problems.push_back("line " + std::to_string(number) + " is no step: " + Shown(line));
        else if (send) m_sends.push_back(step.bytes);
        else m_phone.push_back(step);
    }
}

void ReplayLink::Settle() {
    while (!m_gone && m_next < m_phone.size()) {
        const Step& step = m_phone[m_next];
        if (step.sendsBefore > m_sent) return;
        switch (step.kind) {
        case Kind::Bytes:
            m_arrived += step.bytes;
            ++m_next;
            break;
        case Kind::Pause:
            if (!m_pausing) {
                if (m_readTo < m_arrived.size()) return;
                m_pausing = true;
                m_pauseLeftMs = step.ms;
            }
            if (m_pauseLeftMs > 0) return;
            m_pausing = false;
            ++m_next;
            break;
        case Kind::Gone: m_gone = true; return;
        }
    }
}

bool ReplayLink::Write(const std::string& bytes) {
    Settle();
    if (m_sent >= m_sends.size())
        m_problems.push_back("the host sent " + Shown(bytes) + " after the conversation's end");
    else if (bytes != m_sends[m_sent])
        m_problems.push_back("send " + std::to_string(m_sent + 1) + ": the conversation has " + Shown(m_sends[m_sent]) +
                             ", the host sent " + Shown(bytes));
    ++m_sent;
    // A send to a port that is gone was still the host's next step.
    if (m_gone) return false;
    Settle();
    return true;
}

bool ReplayLink::Read(std::string& rAppend, DWORD timeoutMs) {
    Settle();
    DWORD wait = timeoutMs;
    while (m_readTo == m_arrived.size() && !m_gone && m_pausing && wait > 0) {
        const DWORD step = std::min(wait, m_pauseLeftMs);
        m_nowMs += step;
        wait -= step;
        m_pauseLeftMs -= step;
        Settle();
    }
    if (m_readTo == m_arrived.size()) {
        if (m_gone) return false;
        m_nowMs += wait;  // nothing comes: the read waits out its time
        return true;
    }
    const size_t n = std::min(m_arrived.size() - m_readTo, kReadChunk);
    rAppend.append(m_arrived, m_readTo, n);
    m_readTo += n;
    m_bytesRead += n;
    if (m_readTo == m_arrived.size()) {
        m_arrived.clear();
        m_readTo = 0;
    }
    return true;
}

void ReplayLink::DropInput() {
    Settle();
    m_arrived.clear();
    m_readTo = 0;
    Settle();
}

std::string ReplayLink::Problems() const {
    std::string text;
    for (const std::string& p : m_problems) text += (text.empty() ? "" : "\n") + p;
    if (m_sent < m_sends.size())
        text += (text.empty() ? "" : "\n") + std::string("the host never sent ") + Shown(m_sends[m_sent]) +
                (m_sends.size() - m_sent > 1 ? " and the " + std::to_string(m_sends.size() - m_sent - 1) + " after it"
                                             : "");
    return text;
}

size_t ReplayLink::BytesUnsent() const {
    size_t unsent = m_arrived.size() - m_readTo;
    for (size_t i = m_next; i < m_phone.size(); ++i) unsent += m_phone[i].bytes.size();
    return unsent;
}

}  // namespace phone_testing
