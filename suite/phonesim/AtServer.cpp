#include "AtServer.h"

#include "AtParameters.h"
#include "AtText.h"
#include "GsmAlphabet.h"
#include "HexText.h"
#include "SmsBoxes.h"
#include "SmsPdu.h"
#include "SmsTextMode.h"
#include "PhoneFile.h"
#include "Vocabulary.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace phonesim {

using atphone::AtParameter;
using phonemodel::Memory;

namespace {

constexpr char kCtrlZ = 0x1A, kEscape = 0x1B;

// Error numbers of the two standards.
enum : int {
    kCmeNotAllowed = 3,
    kCmeNotSupported = 4,
    kCmeMemoryFailure = 23,
    kCmeInvalidIndex = 21,
    kCmeTextTooLong = 24,
    kCmeDialTooLong = 26,
    kCmeUnknown = 100,
    kCmsNotSupported = 303,
    kCmsInvalidPdu = 304,
    kCmsInvalidText = 305,
    kCmsMemoryFailure = 320,
    kCmsInvalidIndex = 321,
    kCmsMemoryFull = 322,
};

// How many places each memory has: at least this many, and always up to the highest index used.
constexpr int kPhonebookPlaces[] = {1000, 250};
constexpr int kSmsPlaces[] = {100, 30};
constexpr size_t kNameChars = 50, kNumberChars = 50;

// The memories as a parameter range: ("ME","SM").
std::string MemoryRange() {
    std::string range;
    for (const auto& t : phonemodel::kMemoryTokens)
        range += (range.empty() ? "(\"" : ",\"") + phonemodel::NarrowTokenOf(t.value) + "\"";
    return range + ")";
}

template <class TItem>
int Places(const std::vector<TItem>& items, Memory memory, const int (&minimum)[2]) {
    int places = minimum[static_cast<int>(memory)];
    for (const TItem& i : items)
        if (i.memory == memory) places = std::max(places, i.index);
    return places;
}

template <class TItem>
std::vector<TItem*> InMemory(std::vector<TItem>& items, Memory memory) {
    std::vector<TItem*> found;
    for (TItem& i : items)
        if (i.memory == memory) found.push_back(&i);
    std::sort(found.begin(), found.end(), [](const TItem* a, const TItem* b) { return a->index < b->index; });
    return found;
}

template <class TItem>
TItem* Find(std::vector<TItem>& items, Memory memory, int index) {
    for (TItem& i : items)
        if (i.memory == memory && i.index == index) return &i;
    return nullptr;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The file's size and time of its last change, as one text to compare.
std::wstring FileStamp(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return L"";
    return std::to_wstring(data.nFileSizeLow) + L"/" + std::to_wstring(data.ftLastWriteTime.dwHighDateTime) + L"/" +
           std::to_wstring(data.ftLastWriteTime.dwLowDateTime);
}

}  // namespace

AtServer::AtServer(phonemodel::Phone phone, std::wstring phoneFile, Identity identity)
    : m_phone(std::move(phone)),
      m_phoneFile(std::move(phoneFile)),
      m_identity(std::move(identity)),
      m_fileStamp(FileStamp(m_phoneFile)) {}

std::string AtServer::Receive(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (m_awaitingText) {
            if (c == kCtrlZ) {
                out += TakeMessage(m_input);
                m_input.clear();
            } else if (c == kEscape) {
                m_awaitingText = false;
                m_input.clear();
                out += Final();
            } else {
                m_input += c;
            }
            continue;
        }
        if (c == '\n') continue;
        if (c != '\r') {
            m_input += c;
            continue;
        }
        std::string line;
        line.swap(m_input);
        if (m_echo) out += line + "\r";
        m_lastCommand = line;
        if (line.empty()) continue;
        Reload();
        out += Line(line);
    }
    return out;
}

std::string AtServer::Final(const std::string& info) const {
    return (info.empty() ? "" : "\r\n" + info + "\r\n") + "\r\nOK\r\n";
}

std::string AtServer::Cme(int code) const {
    return m_errors ? "\r\n+CME ERROR: " + std::to_string(code) + "\r\n" : "\r\nERROR\r\n";
}

std::string AtServer::Cms(int code) const {
    return m_errors ? "\r\n+CMS ERROR: " + std::to_string(code) + "\r\n" : "\r\nERROR\r\n";
}

// A text the GSM alphabet cannot carry goes as an empty text.
std::string AtServer::Encode(const std::wstring& text) const {
    bool ok = true;
    return atphone::EncodeAtText(text, m_ucs2, ok);
}

bool AtServer::Decode(const std::string& text, std::wstring& rText) const {
    return atphone::DecodeAtText(text, m_ucs2, rText);
}

bool AtServer::Save() {
    std::wstring why;
    const bool saved = simphone::SavePhone(m_phoneFile, m_phone, why);
    m_fileStamp = FileStamp(m_phoneFile);
    return saved;
}

// The agents change the parts of the file that no AT command reaches: each command line
// starts from what the file holds now, read again only when it changed.
void AtServer::Reload() {
    const std::wstring stamp = FileStamp(m_phoneFile);
    if (stamp == m_fileStamp) return;
    phonemodel::Phone current;
    std::wstring why;
    if (!simphone::LoadPhone(m_phoneFile, current, why)) return;
    m_phone = std::move(current);
    m_fileStamp = stamp;
}

// "AT" then basic commands (E0, Z, ...) and extended ones ("+CPBR=1,5") split by ";".
std::string AtServer::Line(const std::string& line) {
    if (line.size() < 2 || Upper(line.substr(0, 2)) != "AT") return "\r\nERROR\r\n";
    std::string rest = line.substr(2), answer;
    while (!rest.empty()) {
        if (rest[0] == ';') {
            rest.erase(0, 1);
            continue;
        }
        std::string part;
        if (rest[0] == '+') {
            bool quoted = false;
            size_t end = 0;
            while (end < rest.size() && (quoted || rest[end] != ';')) quoted ^= rest[end++] == '"';
            part = rest.substr(0, end);
            rest.erase(0, end);
            part = Extended(part);
        } else {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
            size_t end = 1;
            if (c == '&' && rest.size() > 1) ++end;
            while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end]))) ++end;
            const std::string value = rest.substr(c == '&' ? 2 : 1, end - (c == '&' ? 2 : 1));
            rest.erase(0, end);
            if (c == 'E') m_echo = value != "0";
            else if (c == 'Z') m_echo = true, m_errors = 0, m_ucs2 = false, m_textMode = false;
            else if (c == 'I') answer += "\r\n" + m_identity.maker + " " + m_identity.model + "\r\n";
            else if (c != 'V' && c != 'Q' && c != '&') part = "\r\nERROR\r\n";
        }
        // Each part's OK gives way to the one after the last part; an error or a prompt ends the line.
        static const std::string kOk = "\r\nOK\r\n";
        const bool ok = part.size() >= kOk.size() && part.compare(part.size() - kOk.size(), kOk.size(), kOk) == 0;
        if (!part.empty() && !ok) return answer + part;
        if (ok) answer += part.substr(0, part.size() - kOk.size());
    }
    return answer + "\r\nOK\r\n";
}

std::string AtServer::Extended(const std::string& command) {
    size_t cut = command.find_first_of("=?");
    const std::string name = Upper(command.substr(0, cut));
    const std::string args = cut == std::string::npos ? "" : command.substr(cut);
    auto value = [&](const std::string& text) { return args.empty() ? Final(text) : Cme(kCmeNotSupported); };
    if (name == "+CGMI" || name == "+GMI") return value(m_identity.maker);
    if (name == "+CGMM" || name == "+GMM") return value(m_identity.model);
    if (name == "+CGSN" || name == "+GSN") return value(m_identity.serial);
    if (name == "+CGMR" || name == "+GMR") return value("1.0");
    if (name == "+CFUN") {
        if (args == "?") return Final("+CFUN: 1");
        if (args == "=?") return Final("+CFUN: (0,1)");
        return args == "=0" || args == "=1" ? Final() : Cme(kCmeNotSupported);
    }
    if (name == "+CMEE") {
        if (args == "?") return Final("+CMEE: " + std::to_string(m_errors));
        if (args == "=?") return Final("+CMEE: (0-2)");
        if (args == "=0" || args == "=1" || args == "=2") return m_errors = args[1] - '0', Final();
        return Cme(kCmeNotSupported);
    }
    if (name == "+CSCS") {
        if (args == "?") return Final("+CSCS: " + Quoted(m_ucs2 ? "UCS2" : "GSM"));
        if (args == "=?") return Final("+CSCS: (\"GSM\",\"UCS2\")");
        std::vector<AtParameter> p;
        if (args.size() < 2 || !atphone::SplitAtParameters(args.substr(1), p) || p.size() != 1 ||
            (p[0].text != "GSM" && p[0].text != "UCS2"))
            return Cme(kCmeNotSupported);
        m_ucs2 = p[0].text == "UCS2";
        return Final();
    }
    if (name == "+CSCA") return ServiceCentre(args);
    if (name == "+CPBS" || name == "+CPBR" || name == "+CPBW") return Phonebook(name, args);
    if (name == "+CMGF" || name == "+CPMS" || name == "+CMGL" || name == "+CMGR" || name == "+CMGW" ||
        name == "+CMGD" || name == "+CMGS")
        return Messages(name, args);
    return "\r\nERROR\r\n";
}

// +CSCA=<sca>[,<tosca>] and +CSCA?: the centre's number is the phone's own setting, kept
// while the simulator runs.
std::string AtServer::ServiceCentre(const std::string& args) {
    if (args == "?")
        return Final("+CSCA: " + Quoted(Encode(m_serviceCentre)) + "," +
                     std::to_string(!m_serviceCentre.empty() && m_serviceCentre[0] == L'+' ? 145 : 129));
    if (args == "=?") return Final();
    std::vector<AtParameter> p;
    std::wstring number;
    if (args.size() < 2 || args[0] != '=' || !atphone::SplitAtParameters(args.substr(1), p) || p.empty() ||
        p.size() > 2 || !atphone::DecodeAtNumber(p[0].text, m_ucs2, number) || number.empty())
        return Cms(kCmsNotSupported);
    m_serviceCentre = number;
    return Final();
}

std::string AtServer::Phonebook(const std::string& name, const std::string& args) {
    std::vector<AtParameter> p;
    if (args.size() > 1 && args != "=?" && !atphone::SplitAtParameters(args.substr(1), p)) return Cme(kCmeNotSupported);
    const int places = Places(m_phone.contacts, m_phonebook, kPhonebookPlaces);
    if (name == "+CPBS") {
        if (args == "=?") return Final("+CPBS: " + MemoryRange());
        if (args == "?")
            return Final("+CPBS: " + Quoted(phonemodel::NarrowTokenOf(m_phonebook)) + "," +
                         std::to_string(InMemory(m_phone.contacts, m_phonebook).size()) + "," + std::to_string(places));
        Memory m;
        if (args[0] != '=' || p.size() != 1 || !phonemodel::FromToken(p[0].text, m)) return Cme(kCmeNotSupported);
        m_phonebook = m;
        return Final();
    }
    if (name == "+CPBR") {
        if (args == "=?")
            return Final("+CPBR: (1-" + std::to_string(places) + ")," + std::to_string(kNumberChars) + "," +
                         std::to_string(kNameChars));
        int first = 0, last = 0;
        if (args.empty() || args[0] != '=' || p.empty() || p.size() > 2 || !atphone::ParseAtNumber(p[0], first) ||
            (p.size() == 2 && !atphone::ParseAtNumber(p[1], last)))
            return Cme(kCmeNotSupported);
        if (p.size() == 1) last = first;
        if (first < 1 || last < first || last > places) return Cme(kCmeInvalidIndex);
        std::string info;
        for (const phonemodel::Contact* c : InMemory(m_phone.contacts, m_phonebook)) {
            if (c->index < first || c->index > last) continue;
            const int type = !c->number.empty() && c->number[0] == L'+' ? 145 : 129;
            info += (info.empty() ? "" : "\r\n") + std::string("+CPBR: ") + std::to_string(c->index) + "," +
                    Quoted(Encode(c->number)) + "," + std::to_string(type) + "," + Quoted(Encode(c->name));
        }
        return Final(info);
    }
    // +CPBW=[<index>][,<number>[,<type>[,<text>]]]
    if (args == "=?")
        return Final("+CPBW: (1-" + std::to_string(places) + ")," + std::to_string(kNumberChars) + ",(129,145)," +
                     std::to_string(kNameChars));
    int index = 0;
    if (args.empty() || args[0] != '=' || p.empty() || (!p[0].empty() && !atphone::ParseAtNumber(p[0], index)))
        return Cme(kCmeNotSupported);
    if (p.size() == 1) {
        auto at = std::find_if(m_phone.contacts.begin(), m_phone.contacts.end(), [&](const phonemodel::Contact& c) {
            return c.memory == m_phonebook && c.index == index;
        });
        if (index < 1 || index > places) return Cme(kCmeInvalidIndex);
        if (at != m_phone.contacts.end()) m_phone.contacts.erase(at);
        return Save() ? Final() : Cme(kCmeMemoryFailure);
    }
    std::wstring number, text;
    // Under UCS2 a number may come as hex or as dialling digits, as clients differ.
    if (!atphone::DecodeAtNumber(p[1].text, m_ucs2, number) || (p.size() > 3 && !Decode(p[3].text, text)))
        return Cme(kCmeNotSupported);
    if (number.size() > kNumberChars) return Cme(kCmeDialTooLong);
    if (text.size() > kNameChars) return Cme(kCmeTextTooLong);
    if (index == 0)
        while (Find(m_phone.contacts, m_phonebook, ++index)) {
        }
    if (index < 1 || index > places) return Cme(kCmeInvalidIndex);
    phonemodel::Contact* c = Find(m_phone.contacts, m_phonebook, index);
    if (!c) {
        m_phone.contacts.push_back(phonemodel::Contact{m_phonebook, index, L"", L"", L"", L""});
        c = &m_phone.contacts.back();
    }
    c->number = number;
    c->name = text;
    return Save() ? Final() : Cme(kCmeMemoryFailure);
}

std::string AtServer::Messages(const std::string& name, const std::string& args) {
    std::vector<AtParameter> p;
    if (args.size() > 1 && args != "=?" && !atphone::SplitAtParameters(args.substr(1), p)) return Cms(kCmsNotSupported);
    const int places = Places(m_phone.sms, m_sms, kSmsPlaces);
    if (name == "+CMGF") {
        if (args == "=?") return Final("+CMGF: (0,1)");
        if (args == "?") return Final("+CMGF: " + std::string(m_textMode ? "1" : "0"));
        if (args != "=0" && args != "=1") return Cms(kCmsNotSupported);
        m_textMode = args == "=1";
        return Final();
    }
    if (name == "+CPMS") {
        if (args == "=?") return Final("+CPMS: " + MemoryRange() + "," + MemoryRange() + "," + MemoryRange());
        const std::string used = std::to_string(InMemory(m_phone.sms, m_sms).size()) + "," + std::to_string(places);
        if (args == "?") {
            const std::string m = Quoted(phonemodel::NarrowTokenOf(m_sms)) + "," + used;
            return Final("+CPMS: " + m + "," + m + "," + m);
        }
        // One memory serves reading, writing and receiving alike here: the first named.
        Memory m;
        if (args[0] != '=' || p.empty() || p.size() > 3 || !phonemodel::FromToken(p[0].text, m))
            return Cms(kCmsNotSupported);
        for (const AtParameter& other : p)
            if (other.text != p[0].text) return Cms(kCmsNotSupported);
        m_sms = m;
        const std::string now = std::to_string(InMemory(m_phone.sms, m_sms).size()) + "," +
                                std::to_string(Places(m_phone.sms, m_sms, kSmsPlaces));
        return Final("+CPMS: " + now + "," + now + "," + now);
    }
    auto entry = [&](const phonemodel::Sms& s, const std::string& head) {
        atphone::SmsMessage message{atphone::StatusOfBox(s), s.number, s.date, s.text};
        if (m_textMode) {
            const std::string stamp = atphone::IsReceived(message.status) ? Quoted(atphone::FormatTimeStamp(s.date))
                                                                          : "";
            return head + Quoted(atphone::StatusName(message.status)) + "," + Quoted(Encode(s.number)) + ",," + stamp +
                   "\r\n" + Encode(s.text);
        }
        std::string pdu;
        int length = 0;
        atphone::EncodeSmsPdu(message, pdu, length);
        return head + std::to_string(static_cast<int>(message.status)) + ",," + std::to_string(length) + "\r\n" + pdu;
    };
    // Reading a received unread message marks it read.
    auto markRead = [&](phonemodel::Sms& s) {
        if (s.box != phonemodel::SmsBox::Inbox || s.read) return true;
        s.read = true;
        return Save();
    };
    if (name == "+CMGL") {
        if (args == "=?")
            return Final(m_textMode ? "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")"
                                    : "+CMGL: (0-4)");
        int wanted = 4;
        atphone::SmsStatus named;
        if (!p.empty() && m_textMode)
            wanted = p[0].text == "ALL" ? 4 : atphone::StatusFromName(p[0].text, named) ? static_cast<int>(named) : -1;
        else if (!p.empty() && !atphone::ParseAtNumber(p[0], wanted)) wanted = -1;
        if (wanted < 0 || wanted > 4 || p.size() > 1) return Cms(m_textMode ? kCmsInvalidText : kCmsInvalidPdu);
        std::string info;
        bool saved = true;
        for (phonemodel::Sms* s : InMemory(m_phone.sms, m_sms)) {
            if (wanted != 4 && static_cast<int>(atphone::StatusOfBox(*s)) != wanted) continue;
            info += (info.empty() ? "" : "\r\n") + entry(*s, "+CMGL: " + std::to_string(s->index) + ",");
            saved = markRead(*s) && saved;
        }
        return saved ? Final(info) : Cms(kCmsMemoryFailure);
    }
    if (name == "+CMGR" || name == "+CMGD") {
        int index = 0;
        if (args == "=?") return Final();
        if (args.empty() || p.empty() || p.size() > 2 || !atphone::ParseAtNumber(p[0], index))
            return Cms(kCmsNotSupported);
        if (name == "+CMGD" && p.size() == 2 && p[1].text == "4") {
            m_phone.sms.erase(std::remove_if(m_phone.sms.begin(), m_phone.sms.end(),
                                             [&](const phonemodel::Sms& s) { return s.memory == m_sms; }),
                              m_phone.sms.end());
            return Save() ? Final() : Cms(kCmsMemoryFailure);
        }
        phonemodel::Sms* s = Find(m_phone.sms, m_sms, index);
        if (index < 1 || index > places || !s) return Cms(kCmsInvalidIndex);
        if (name == "+CMGR") {
            std::string info = entry(*s, "+CMGR: ");
            return markRead(*s) ? Final(info) : Cms(kCmsMemoryFailure);
        }
        m_phone.sms.erase(m_phone.sms.begin() + (s - m_phone.sms.data()));
        return Save() ? Final() : Cms(kCmsMemoryFailure);
    }
    // +CMGW and +CMGS: PDU mode "=<length>[,<stat>]", text mode "=<da>[,<toda>[,<stat>]]" (AT+CMGW alone: no number).
    if (args == "=?") return Final();
    m_textStatus = 2;
    m_textNumber.clear();
    if (m_textMode) {
        atphone::SmsStatus status = atphone::SmsStatus::StoredUnsent;
        if ((!p.empty() && !Decode(p[0].text, m_textNumber)) ||
            (p.size() > 2 && !atphone::StatusFromName(p[2].text, status)))
            return Cms(kCmsInvalidText);
        m_textStatus = static_cast<int>(status);
    } else {
        int length = 0;
        if (p.empty() || !atphone::ParseAtNumber(p[0], length) || length < 1 || length > 164 ||
            (p.size() > 1 && (!atphone::ParseAtNumber(p[1], m_textStatus) || m_textStatus > 3)))
            return Cms(kCmsInvalidPdu);
    }
    m_awaitingText = true;
    m_textFor = name == "+CMGW" ? 'W' : 'S';
    return "\r\n> ";
}

std::string AtServer::TakeMessage(const std::string& data) {
    m_awaitingText = false;
    atphone::SmsMessage message;
    message.status = static_cast<atphone::SmsStatus>(m_textStatus);
    if (m_textMode) {
        message.number = m_textNumber;
        if (!Decode(data, message.text)) return Cms(kCmsInvalidText);
    } else {
        atphone::DecodedPdu pdu;
        std::string why;
        if (!atphone::DecodeSmsPdu(data, pdu, why) || pdu.kind == atphone::PduKind::StatusReport)
            return Cms(kCmsInvalidPdu);
        message = pdu.message;
    }
    message.status = static_cast<atphone::SmsStatus>(m_textStatus);
    if (m_textFor == 'S') return Final("+CMGS: " + std::to_string(m_phone.sms.size() % 256));
    const int places = Places(m_phone.sms, m_sms, kSmsPlaces);
    int index = 1;
    while (Find(m_phone.sms, m_sms, index)) ++index;
    if (index > places) return Cms(kCmsMemoryFull);
    phonemodel::Sms s;
    s.memory = m_sms;
    s.index = index;
    s.number = message.number;
    s.date = message.date;
    s.text = message.text;
    atphone::SetBoxOf(s, message.status);
    m_phone.sms.push_back(s);
    return Save() ? Final("+CMGW: " + std::to_string(index)) : Cms(kCmsMemoryFailure);
}

}  // namespace phonesim
