#include "SerialPort.h"

namespace atphone {

namespace {

// A waiting read ends this long after the last byte; a phone's pause inside one answer
// costs nothing, as the reader asks again until the answer is complete.
constexpr DWORD kByteGapMs = 1;

}  // namespace

bool SerialPort::Open(int port, DWORD& rError) {
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(port);
    m_port.Reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!m_port) {
        rError = GetLastError();
        return false;
    }
    const HANDLE h = m_port.Get();
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (GetCommState(h, &dcb)) {
        dcb.BaudRate = CBR_115200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fOutX = dcb.fInX = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        SetCommState(h, &dcb);
    }
    m_intervalMs = m_totalMs = 0;
    DropInput();
    return true;
}

bool SerialPort::Write(const std::string& bytes) {
    DWORD written = 0;
    return m_port && WriteFile(m_port.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool SerialPort::Read(std::string& rAppend, DWORD timeoutMs) {
    // What has arrived already comes back at once; only an empty buffer waits, and then
    // until a short gap after the first bytes.
    const size_t before = rAppend.size();
    if (!ReadWith(rAppend, MAXDWORD, 0)) return false;
    return rAppend.size() > before || ReadWith(rAppend, kByteGapMs, timeoutMs);
}

bool SerialPort::ReadWith(std::string& rAppend, DWORD intervalMs, DWORD totalMs) {
    if (!m_port) return false;
    if (intervalMs != m_intervalMs || totalMs != m_totalMs) {
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = intervalMs;
        timeouts.ReadTotalTimeoutConstant = totalMs;
        timeouts.WriteTotalTimeoutConstant = totalMs;
        if (!SetCommTimeouts(m_port.Get(), &timeouts)) return false;
        m_intervalMs = intervalMs;
        m_totalMs = totalMs;
    }
    char buffer[65536];
    DWORD read = 0;
    if (!ReadFile(m_port.Get(), buffer, sizeof(buffer), &read, nullptr)) return false;
    rAppend.append(buffer, read);
    return true;
}

void SerialPort::DropInput() {
    if (m_port) PurgeComm(m_port.Get(), PURGE_RXCLEAR | PURGE_RXABORT);
}

}  // namespace atphone
