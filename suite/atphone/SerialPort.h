// A COM port opened for an AT phone: raw 8N1, reads that return what has arrived at once
// or else wait a given time for the first byte and return soon after the bytes stop.
#pragma once

#include "core/Handle.h"

#include <string>

namespace atphone {

class SerialPort {
public:
    // "\\.\COM<n>"; false, with the system's error in rError, when it cannot be opened.
    bool Open(int port, DWORD& rError);
    bool IsOpen() const { return static_cast<bool>(m_port); }

    // False when the port failed: the device went away.
    bool Write(const std::string& bytes);
    // Appends what arrives within timeoutMs (nothing on a timeout); false when the port failed.
    bool Read(std::string& rAppend, DWORD timeoutMs);
    // Drops what the phone sent and nobody read.
    void DropInput();

private:
    bool ReadWith(std::string& rAppend, DWORD intervalMs, DWORD totalMs);

    rovezo::UniqueFile m_port;
    DWORD m_intervalMs = 0, m_totalMs = 0;  // the timeouts set last
};

}  // namespace atphone
