// A COM port opened for an AT phone: raw 8N1. A read blocks only until the first byte
// and then takes what the port holds, so an answer costs no wait for silence at its end.
#pragma once

#include "ByteLink.h"
#include "core/Handle.h"

namespace atphone {

class SerialPort : public ByteLink {
public:
    // "\\.\COM<n>"; false, with the system's error in rError, when it cannot be opened.
    bool Open(int port, DWORD& rError);
    bool IsOpen() const { return static_cast<bool>(m_port); }

    bool Write(const std::string& bytes) override;
    bool Read(std::string& rAppend, DWORD timeoutMs) override;
    void DropInput() override;

private:
    bool SetReadTimeout(DWORD timeoutMs);
    bool ReadFileInto(std::string& rAppend, DWORD count);

    rovezo::UniqueFile m_port;
    DWORD m_readTimeoutMs = 0;  // the total timeout set last
};

}  // namespace atphone
