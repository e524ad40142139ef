#include "AtPhone.h"

#include "AtParameters.h"
#include "GsmAlphabet.h"
#include "HexText.h"
#include "SmsTextMode.h"

namespace atphone {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The number type of AT+CPBW and text mode: international with "+", unknown otherwise.
int NumberType(const std::wstring& number) { return !number.empty() && number[0] == L'+' ? 145 : 129; }

// The most one record's line of a listing holds (+CPBR, or +CMGL with its PDU or text),
// fields past the standard's included.
constexpr size_t kRecordBytes = 1024;
// The places of an SMS memory when the phone does not say.
constexpr int kDefaultSmsPlaces = 1000;

// The failure of a command that was not sent, as the reason in a reply's line.
AtReply Unsent(const char* why) {
    AtReply reply;
    reply.result = AtResult::Ok;
    reply.lines.push_back(why);
    return reply;
}

size_t ListingBytes(int places) { return static_cast<size_t>(places) * kRecordBytes + kShortAnswerBytes; }

// "(1-250)" as its upper end.
bool RangeEnd(const std::string& range, int& rEnd) {
    size_t dash = range.find('-');
    if (range.size() < 4 || range.front() != '(' || range.back() != ')' || dash == std::string::npos) return false;
    return ParseAtNumber(AtParameter{range.substr(dash + 1, range.size() - dash - 2), false}, rEnd);
}

}  // namespace

bool AtFailure::MayHaveActed() const {
    return reply.sent && reply.result != AtResult::Error && reply.result != AtResult::CmeError &&
           reply.result != AtResult::CmsError;
}

std::string AtFailure::Describe() const {
    return command + " answered " + (reply.result == AtResult::Ok ? std::string("nonsense") : DescribeReply(reply)) +
           (MayHaveActed() && reply.result != AtResult::Ok
                ? " after it went out whole (the phone may have carried it out)"
                : "");
}

bool AtPhone::Run(const std::string& command, AtReply& rReply, size_t answerBytes) {
    rReply = m_channel.Command(command, answerBytes);
    if (rReply.result == AtResult::Ok) return true;
    m_failure = {command, rReply};
    return false;
}

bool AtPhone::RunWithData(const std::string& command, const std::string& data, AtReply& rReply) {
    rReply = m_channel.CommandWithData(command, data);
    if (rReply.result == AtResult::Ok) return true;
    m_failure = {command, rReply};
    return false;
}

bool AtPhone::Nonsense(const std::string& command, const AtReply& reply) {
    m_failure = {command, reply};
    return false;
}

bool AtPhone::Start() {
    AtReply reply;
    m_phonebookMemory.clear();
    m_smsMemory.clear();
    if (!Run("AT", reply) || !Run("ATE0", reply) || !Run("AT+CMEE=1", reply)) return false;
    // A phone that lists no character sets keeps its own, taken as the GSM alphabet.
    m_ucs2 = false;
    if (Run("AT+CSCS=?", reply)) {
        m_ucs2 = !reply.lines.empty() && reply.lines[0].find("\"UCS2\"") != std::string::npos;
        if (!Run(m_ucs2 ? "AT+CSCS=\"UCS2\"" : "AT+CSCS=\"GSM\"", reply)) return false;
    }
    // A phone without SMS still serves its phonebook; its SMS commands will be refused.
    if (!Run("AT+CMGF=?", reply)) return true;
    m_pduMode = reply.lines.empty() || reply.lines[0].find('0') != std::string::npos;
    return Run(m_pduMode ? "AT+CMGF=0" : "AT+CMGF=1", reply);
}

bool AtPhone::Identify(PhoneIdentity& rIdentity) {
    struct {
        const char* command;
        std::wstring* value;
    } const asks[] = {{"AT+CGMI", &rIdentity.maker}, {"AT+CGMM", &rIdentity.model}, {"AT+CGSN", &rIdentity.serial}};
    for (const auto& ask : asks) {
        AtReply reply;
        if (!Run(ask.command, reply)) return false;
        if (reply.lines.size() != 1 || reply.lines[0].empty()) return Nonsense(ask.command, reply);
        std::string text = reply.lines[0];
        std::string rest;
        if (AfterPrefix(text, std::string(ask.command + 2) + ":", rest)) text = rest;  // "+CGMI: <maker>"
        ask.value->assign(text.begin(), text.end());
    }
    return true;
}

std::string AtPhone::EncodeText(const std::wstring& text, bool& rOk) const {
    if (m_ucs2) return ToUcs2Hex(text);
    std::string septets;
    rOk = rOk && ToGsmSeptets(text, septets) && septets.find('"') == std::string::npos;
    return septets;
}

bool AtPhone::DecodeText(const std::string& text, std::wstring& rText) const {
    if (m_ucs2) return FromUcs2Hex(text, rText);
    rText = FromGsmSeptets(text);
    return true;
}

bool AtPhone::SelectMemories(const std::string& command, const char* memory) {
    std::string& selected = command == "AT+CPBS" ? m_phonebookMemory : m_smsMemory;
    if (selected == memory) return true;
    const std::string m = Quoted(memory);
    AtReply reply;
    if (!Run(command == "AT+CPBS" ? command + "=" + m : command + "=" + m + "," + m + "," + m, reply)) return false;
    selected = memory;
    // "+CPMS: <used>,<total>,...": the size of the memory read from.
    std::string rest;
    std::vector<AtParameter> p;
    if (command == "AT+CPMS") {
        m_smsPlaces = kDefaultSmsPlaces;
        if (!reply.lines.empty() && AfterPrefix(reply.lines[0], "+CPMS:", rest) && SplitAtParameters(rest, p) &&
            p.size() >= 2)
            ParseAtNumber(p[1], m_smsPlaces);
    }
    return true;
}

bool AtPhone::ReadPhonebook(const char* memory, std::vector<PhonebookEntry>& rEntries) {
    AtReply reply;
    std::vector<AtParameter> p;
    std::string rest;
    int last = 0;
    // The memory and its places in one command line: a round trip less.
    const std::string select = "AT+CPBS=" + Quoted(memory) + ";+CPBR=?";
    if (!Run(select, reply)) return false;
    m_phonebookMemory = memory;
    if (reply.lines.empty() || !AfterPrefix(reply.lines[0], "+CPBR:", rest) || !SplitAtParameters(rest, p) ||
        p.empty() || !RangeEnd(p[0].text, last))
        return Nonsense(select, reply);
    const std::string command = "AT+CPBR=1," + std::to_string(last);
    if (!Run(command, reply, ListingBytes(last))) {
        // An empty memory: some phones say "not found".
        if (reply.result == AtResult::CmeError && reply.errorCode == 22) {
            rEntries.clear();
            return true;
        }
        return false;
    }
    std::vector<PhonebookEntry> entries;
    for (const std::string& line : reply.lines) {
        PhonebookEntry e;
        if (!AfterPrefix(line, "+CPBR:", rest) || !SplitAtParameters(rest, p) || p.size() < 4 ||
            !ParseAtNumber(p[0], e.index) || !DecodeText(p[1].text, e.number) || !DecodeText(p[3].text, e.name))
            return Nonsense(command, reply);
        entries.push_back(e);
    }
    rEntries = std::move(entries);
    return true;
}

bool AtPhone::WritePhonebookEntry(const char* memory, const PhonebookEntry& entry) {
    bool ok = true;
    const std::string command = "AT+CPBW=" + std::to_string(entry.index) + "," + Quoted(EncodeText(entry.number, ok)) +
                                "," + std::to_string(NumberType(entry.number)) + "," +
                                Quoted(EncodeText(entry.name, ok));
    if (!ok) return Nonsense(command, Unsent("the text has no place in the phone's character set"));
    AtReply reply;
    return SelectMemories("AT+CPBS", memory) && Run(command, reply);
}

bool AtPhone::DeletePhonebookEntry(const char* memory, int index) {
    AtReply reply;
    return SelectMemories("AT+CPBS", memory) && Run("AT+CPBW=" + std::to_string(index), reply);
}

bool AtPhone::SmsFromLines(const std::string& command, const std::string& head, const std::string& body, bool withIndex,
                           StoredSms& rSms) {
    std::vector<AtParameter> p;
    const size_t first = withIndex ? 1 : 0;
    if (!SplitAtParameters(head, p) || p.size() < first + 2 || (withIndex && !ParseAtNumber(p[0], rSms.index)))
        return Nonsense(command, {});
    SmsMessage& m = rSms.message;
    if (m_pduMode) {
        int status = 0;
        if (!ParseAtNumber(p[first], status) || status > 3) return Nonsense(command, {});
        m.status = static_cast<SmsStatus>(status);
        return DecodeSmsPdu(body, m) || Nonsense(command, {});
    }
    // <stat>,<oa/da>,[<alpha>],[<scts>]
    if (!StatusFromName(p[first].text, m.status) || !DecodeText(p[first + 1].text, m.number) ||
        !ParseTimeStamp(p.size() > first + 3 ? p[first + 3].text : "", m.date) || !DecodeText(body, m.text))
        return Nonsense(command, {});
    return true;
}

bool AtPhone::ReadMessages(const char* memory, std::vector<StoredSms>& rMessages) {
    const std::string command = m_pduMode ? "AT+CMGL=4" : "AT+CMGL=\"ALL\"";
    AtReply reply;
    if (!SelectMemories("AT+CPMS", memory) || !Run(command, reply, ListingBytes(m_smsPlaces))) return false;
    std::vector<StoredSms> messages;
    for (size_t i = 0; i < reply.lines.size(); i += 2) {
        std::string head;
        StoredSms sms;
        if (i + 1 >= reply.lines.size() || !AfterPrefix(reply.lines[i], "+CMGL:", head) ||
            !SmsFromLines(command, head, reply.lines[i + 1], true, sms))
            return Nonsense(command, reply);
        messages.push_back(sms);
    }
    rMessages = std::move(messages);
    return true;
}

bool AtPhone::ReadMessage(const char* memory, int index, SmsMessage& rMessage) {
    const std::string command = "AT+CMGR=" + std::to_string(index);
    AtReply reply;
    std::string head;
    StoredSms sms;
    if (!SelectMemories("AT+CPMS", memory) || !Run(command, reply)) return false;
    if (reply.lines.size() != 2 || !AfterPrefix(reply.lines[0], "+CMGR:", head) ||
        !SmsFromLines(command, head, reply.lines[1], false, sms))
        return Nonsense(command, reply);
    rMessage = sms.message;
    return true;
}

bool AtPhone::WriteMessage(const char* memory, const SmsMessage& message, int& rIndex) {
    std::string command, data;
    bool ok = true;
    if (m_pduMode) {
        int length = 0;
        ok = EncodeSmsPdu(message, data, length);
        command = "AT+CMGW=" + std::to_string(length) + "," + std::to_string(static_cast<int>(message.status));
    } else {
        command = "AT+CMGW=" + Quoted(EncodeText(message.number, ok)) + "," +
                  std::to_string(NumberType(message.number)) + "," + Quoted(StatusName(message.status));
        data = EncodeText(message.text, ok);
    }
    AtReply reply;
    std::string rest;
    std::vector<AtParameter> p;
    if (!ok) return Nonsense(command, Unsent("the message cannot be carried"));
    if (!SelectMemories("AT+CPMS", memory) || !RunWithData(command, data, reply)) return false;
    if (reply.lines.empty() || !AfterPrefix(reply.lines.back(), "+CMGW:", rest) || !SplitAtParameters(rest, p) ||
        p.empty() || !ParseAtNumber(p[0], rIndex))
        return Nonsense(command, reply);
    return true;
}

bool AtPhone::DeleteMessage(const char* memory, int index) {
    AtReply reply;
    return SelectMemories("AT+CPMS", memory) && Run("AT+CMGD=" + std::to_string(index), reply);
}

bool AtPhone::SendMessage(const SmsMessage& message) {
    std::string command, data;
    bool ok = true;
    SmsMessage outgoing = message;
    outgoing.status = SmsStatus::StoredUnsent;
    if (m_pduMode) {
        int length = 0;
        ok = EncodeSmsPdu(outgoing, data, length);
        command = "AT+CMGS=" + std::to_string(length);
    } else {
        command = "AT+CMGS=" + Quoted(EncodeText(message.number, ok)) + "," +
                  std::to_string(NumberType(message.number));
        data = EncodeText(message.text, ok);
    }
    AtReply reply;
    if (!ok) return Nonsense(command, Unsent("the message cannot be carried"));
    return RunWithData(command, data, reply);
}

}  // namespace atphone
