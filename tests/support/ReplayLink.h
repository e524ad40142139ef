// A conversation with a phone played back as a byte link, so that the AT client's
// dealings with a phone run as plain tests, without a port and without waiting: time
// passes only in the link's own clock, as far as the client's reads wait.
//
// The conversation is a text, a step a line (leading blanks and blank lines ignored):
//
//   > AT+CPBR=1,250      the host sends this and CR (no CR after a line ending in \z or \e:
//                        data after the "> " prompt, ended by Ctrl-Z, or Esc)
//   < +CPBR: 1,"",129,"" the phone sends an answer line: CR LF, the text, CR LF
//   << \r\n>\x20         the phone sends exactly these bytes
//   pause 4000           the phone is silent for 4000 ms before what follows
//   gone                 the port goes away: reads and writes fail from here on
//   # ...                a comment
//
// Texts take the escapes \r \n \z (Ctrl-Z) \e (Esc) \xHH and \\. The phone's steps
// follow the host's sends before them: what the phone sends after "> X" comes only once
// the host has sent X. A pause begins once the host has taken (read or dropped) the bytes
// before it, so the bytes on either side of a pause, "pause 0" too, come in separate
// reads. The host may send while the phone still talks (a client that gave up on an
// answer). Each Write of the host is one send, compared with the conversation's next
// (a write to a port that is gone too, though it fails).
#pragma once

#include "ByteLink.h"

#include <string>
#include <vector>

namespace phone_testing {

class ReplayLink : public atphone::ByteLink {
public:
    explicit ReplayLink(const std::string& conversation);

    bool Write(const std::string& bytes) override;
    bool Read(std::string& rAppend, DWORD timeoutMs) override;
    void DropInput() override;

    // Where the host went another way than the conversation: a send that differs, one
    // past its end, one it never made, or a line of the conversation that is no step.
    // Empty when the host sent just what the conversation has.
    std::string Problems() const;
    // The time the host's reads waited, in the link's clock.
    DWORD ElapsedMs() const { return m_nowMs; }
    // The phone's bytes the host has read, and those it never came to (dropped ones not counted).
    size_t BytesRead() const { return m_bytesRead; }
    size_t BytesUnsent() const;

private:
    // A step of the phone's, and how many of the host's sends come before it.
    enum class Kind { Bytes, Pause, Gone };
    struct Step {
        Kind kind;
        std::string bytes;
        DWORD ms = 0;  // of a pause
        size_t sendsBefore = 0;
    };
    // Lets the phone go on as far as it can without time passing.
    void Settle();

    std::vector<std::string> m_sends;
    std::vector<Step> m_phone;
    std::vector<std::string> m_problems;
    size_t m_sent = 0, m_next = 0;  // sends made; the phone's next step
    bool m_pausing = false;         // the next step is a pause that has begun
    DWORD m_pauseLeftMs = 0, m_nowMs = 0;
    bool m_gone = false;
    std::string m_arrived;  // sent by the phone; read up to m_readTo
    size_t m_readTo = 0;
    size_t m_bytesRead = 0;
};

}  // namespace phone_testing
