// The bytes between the AT client and a phone: a serial port, or in the tests a recorded
// conversation played back. Everything that talks to a phone goes through this, so that
// a conversation can be tested without a port.
#pragma once

#include <windows.h>

#include <string>

namespace atphone {

class ByteLink {
public:
    virtual ~ByteLink() = default;

    // The bytes in one go; false when the link failed (the device went away).
    virtual bool Write(const std::string& bytes) = 0;
    // Waits up to timeoutMs for the first byte, then appends it and whatever else has
    // arrived; true with nothing appended when the time ran out, false when the link failed.
    virtual bool Read(std::string& rAppend, DWORD timeoutMs) = 0;
    // Drops what arrived and nobody read.
    virtual void DropInput() = 0;
};

}  // namespace atphone
