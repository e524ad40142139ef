// The phone simulator: a phone that speaks AT commands on its standard input and output,
// backed by a simulated phone's file. The tools bridge it to a pseudo-terminal with socat.
//
//   PhoneSimulator <phone file> [/MAKER:<text>] [/MODEL:<text>] [/SN:<text>]
//                  [/DELAY:<ms>[@<text>]] [/GARBAGE:<text>] [/UNPLUG:<text>]
//
// Fault modes, for tests: /DELAY waits before every answer (with @<text>: the answers to
// command lines that hold the text); /GARBAGE answers every
// command line that holds the text with noise and no result code (an empty text: every
// line); /UNPLUG sends half the answer to the first command line that holds the text
// and ends, so that the terminal closes as if the phone were unplugged.
// Exit codes: 0 the input ended, 1 bad command line or phone file, 3 unplugged.
#include "AtServer.h"

#include "SmsPdu.h"
#include "PhoneFile.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Options {
    std::wstring phoneFile;
    phonesim::Identity identity;
    DWORD delayMs = 0;
    std::string delayText;
    bool garbage = false;
    std::string garbageText, unplugText;
    bool unplug = false;
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// "<ms>" or "<ms>@<text>".
bool ParseDelay(const std::string& value, Options& rOptions) {
    const std::string ms = value.substr(0, value.find('@'));
    if (ms.empty() || ms.size() > 5 || ms.find_first_not_of("0123456789") != std::string::npos) return false;
    rOptions.delayMs = static_cast<DWORD>(std::stoul(ms));
    rOptions.delayText = value.size() > ms.size() ? value.substr(ms.size() + 1) : "";
    return true;
}

bool ParseOptions(int argc, wchar_t** argv, Options& rOptions) {
    if (argc < 2) return false;
    rOptions.phoneFile = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::wstring a = argv[i];
        const size_t colon = a.find(L':');
        const std::wstring key = a.substr(0, colon == std::wstring::npos ? a.size() : colon + 1);
        const std::string value = colon == std::wstring::npos ? "" : Narrow(a.substr(colon + 1));
        bool known = true;
        if (key == L"/MAKER:") rOptions.identity.maker = value;
        else if (key == L"/MODEL:") rOptions.identity.model = value;
        else if (key == L"/SN:") rOptions.identity.serial = value;
        else if (key == L"/DELAY:") known = ParseDelay(value, rOptions);
        else if (key == L"/GARBAGE:") rOptions.garbage = true, rOptions.garbageText = value;
        else if (key == L"/UNPLUG:" && !value.empty()) rOptions.unplug = true, rOptions.unplugText = value;
        else known = false;
        if (!known) return false;
    }
    return true;
}

bool WriteAll(HANDLE out, const std::string& bytes) {
    DWORD written = 0;
    return bytes.empty() || (WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                             written == bytes.size());
}

// A PDU mode phone carries each message in one PDU.
bool MessagesFit(const phonemodel::Phone& phone, std::wstring& rWhy) {
    for (const phonemodel::Sms& s : phone.sms)
        if (!atphone::FitsOneSms(s.text)) {
            rWhy = L"the text of SMS " + std::to_wstring(s.index) + L" does not fit one message";
            return false;
        }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "Usage: PhoneSimulator <phone file> [/MAKER:<text>] [/MODEL:<text>] [/SN:<text>] "
                     "[/DELAY:<ms>[@<text>]] [/GARBAGE:<text>] [/UNPLUG:<text>]\n");
        return 1;
    }
    phonemodel::Phone phone;
    std::wstring why;
    if (!simphone::LoadPhone(options.phoneFile, phone, why) || !MessagesFit(phone, why)) {
        std::fprintf(stderr, "PhoneSimulator: %ls\n", why.c_str());
        return 1;
    }
    phonesim::AtServer server(std::move(phone), options.phoneFile, options.identity);
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::string pending;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        pending.append(buffer, read);
        // One command line at a time, so that each fault meets the line it is for.
        size_t end;
        while ((end = pending.find_first_of("\r\x1A\x1B")) != std::string::npos) {
            const std::string piece = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            std::string answer = server.Receive(piece);
            const std::string& line = server.LastCommand();
            if (options.delayMs && line.find(options.delayText) != std::string::npos) Sleep(options.delayMs);
            if (options.unplug && line.find(options.unplugText) != std::string::npos) {
                WriteAll(out, answer.substr(0, answer.size() / 2));
                return 3;
            }
            if (options.garbage && line.find(options.garbageText) != std::string::npos)
                answer =
                    "\r\n#~%\x7f"
                    "garbage"
                    "\x01\r\n?*^NOISE\r\n";
            if (!WriteAll(out, answer)) return 0;
        }
    }
    return 0;
}
