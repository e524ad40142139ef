#include "SerialPort.h"

namespace atphone {

namespace {

// A phone that takes no bytes for this long (flow control held) has gone away.
constexpr DWORD kWriteTimeoutMs = 5000;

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
    // Until a read asks for its own time, reads wait as long as writes.
    m_readTimeoutMs = 0;
    if (!SetReadTimeout(kWriteTimeoutMs)) {
        rError = GetLastError();
        m_port.Reset();
        return false;
    }
    DropInput();
    return true;
}

bool SerialPort::Write(const std::string& bytes) {
    DWORD written = 0;
    return m_port && WriteFile(m_port.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool SerialPort::Read(std::string& rAppend, DWORD timeoutMs) {
    // Only the first byte is waited for: one byte with a total timeout (the mode that
    // returns on any byte is not to be relied on everywhere); the rest is what the port
    // says it holds.
    DWORD errors = 0;
    COMSTAT status{};
    if (!m_port || !ClearCommError(m_port.Get(), &errors, &status)) return false;
    if (status.cbInQue == 0) {
        if (timeoutMs == 0) return true;  // all-zero timeouts would wait for ever
        const size_t before = rAppend.size();
        if (!SetReadTimeout(timeoutMs) || !ReadFileInto(rAppend, 1)) return false;
        if (rAppend.size() == before || !ClearCommError(m_port.Get(), &errors, &status)) return true;
    }
    return status.cbInQue == 0 || ReadFileInto(rAppend, status.cbInQue);
}

bool SerialPort::SetReadTimeout(DWORD timeoutMs) {
    if (timeoutMs == m_readTimeoutMs) return true;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = timeoutMs;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!SetCommTimeouts(m_port.Get(), &timeouts)) return false;
    m_readTimeoutMs = timeoutMs;
    return true;
}

bool SerialPort::ReadFileInto(std::string& rAppend, DWORD count) {
    const size_t before = rAppend.size();
    rAppend.resize(before + count);
    DWORD read = 0;
    const bool ok = ReadFile(m_port.Get(), &rAppend[before], count, &read, nullptr);
    rAppend.resize(before + (ok ? read : 0));
    return ok;
}

void SerialPort::DropInput() {
    if (m_port) PurgeComm(m_port.Get(), PURGE_RXCLEAR | PURGE_RXABORT);
}

}  // namespace atphone
