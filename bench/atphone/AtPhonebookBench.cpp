// Loads a phonebook of 500 entries from the phone simulator over a pseudo-terminal with
// the AT client (AT+CPBS="ME";+CPBR=?, then AT+CPBR=1,<n>, and the parsing), against the same
// bytes of the answers copied over a terminal of the same kind from a raw source that
// sends them for every line it receives. Prints the median of the runs and the ratio.
#include "AtPhone.h"
#include "SerialPort.h"
#include "support/PhonePort.h"
#include "PhoneFile.h"
#include "core/Handle.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 500;
constexpr int kRuns = 9;

double Milliseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    rovezo::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The bytes the phone answers to a command, up to and with its final "OK".
bool RawAnswer(atphone::SerialPort& port, const std::string& command, std::string& rBytes) {
    rBytes.clear();
    port.DropInput();
    if (!port.Write(command + "\r")) return false;
    while (rBytes.size() < 6 || rBytes.compare(rBytes.size() - 6, 6, "\r\nOK\r\n") != 0)
        if (!port.Read(rBytes, 3000)) return false;
    return true;
}

}  // namespace

int wmain() {
    phonemodel::Phone phone;
    for (int i = 1; i <= kEntries; ++i)
        phone.contacts.push_back({phonemodel::Memory::ME, i, L"", L"Contact " + std::to_wstring(i) + L" M\u00FCller",
                                  L"+4930" + std::to_wstring(1000000 + i), L""});
    const std::wstring file = TempFile(L"at-bench.phone");
    std::wstring why;
    if (!simphone::SavePhone(file, phone, why)) return std::fprintf(stderr, "%ls\n", why.c_str()), 1;

    phone_testing::PhonePort simulator(file);
    atphone::SerialPort serial;
    DWORD error = 0;
    if (!simulator.Ready() || !serial.Open(simulator.Number(), error)) return std::fprintf(stderr, "no simulator\n"), 1;
    atphone::AtChannel channel(serial, atphone::AtTiming{});
    atphone::AtPhone client(channel);
    if (!client.Start()) return std::fprintf(stderr, "%s\n", client.Failure().Describe().c_str()), 1;

    // The answers the load reads, as bytes: what the raw source sends back in one go.
    std::string bytes, part;
    for (const char* command : {"AT+CPBS=\"ME\";+CPBR=?", "AT+CPBR=1,1000"}) {
        if (!RawAnswer(serial, command, part)) return std::fprintf(stderr, "%s failed\n", command), 1;
        bytes += part;
    }
    const std::wstring bytesFile = TempFile(L"at-bench.bytes");
    if (!WriteBytes(bytesFile, bytes)) return 1;

    std::vector<double> at, raw, trip;
    for (int run = 0; run < kRuns; ++run) {
        atphone::AtPhone fresh(channel);  // no memory selected yet: the load selects it again
        if (!fresh.Start()) return 1;
        atphone::PhonebookRead read;
        const double start = Milliseconds();
        if (!fresh.ReadPhonebook("ME", read) || read.entries.size() != kEntries)
            return std::fprintf(stderr, "load failed: %s\n", fresh.Failure().Describe().c_str()), 1;
        at.push_back(Milliseconds() - start);
        const double tripStart = Milliseconds();
        if (channel.Command("AT").result != atphone::AtResult::Ok) return 1;
        trip.push_back(Milliseconds() - tripStart);
    }

    // The raw source: a host program behind the same kind of terminal, no phone.
    {
        phone_testing::PhonePort source(phone_testing::RawBytes{bytesFile});
        atphone::SerialPort rawSerial;
        if (!source.Ready() || !rawSerial.Open(source.Number(), error))
            return std::fprintf(stderr, "no raw source\n"), 1;
        for (int run = 0; run < kRuns; ++run) {
            std::string received;
            rawSerial.DropInput();
            const double start = Milliseconds();
            if (!rawSerial.Write("GO\r")) return 1;
            while (received.size() < bytes.size())
                if (!rawSerial.Read(received, 3000)) return 1;
            raw.push_back(Milliseconds() - start);
        }
    }
    const double atMs = Median(at), rawMs = Median(raw);
    std::printf("%d entries, %zu bytes of answers\n", kEntries, bytes.size());
    std::printf("AT load (median of %d): %.1f ms\n", kRuns, atMs);
    std::printf("raw copy (median of %d): %.1f ms\n", kRuns, rawMs);
    std::printf("ratio: %.2f\n", atMs / rawMs);
    std::printf("one round trip of \"AT\" to the simulator (median): %.2f ms\n", Median(trip));
    return 0;
}
