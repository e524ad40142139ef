#include "AtPhone.h"

#include "AtParameters.h"
#include "AtText.h"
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

// The index a response starts with ("+CMGL: 3,..."), read even when the rest is damaged.
bool LeadingIndex(const std::string& rest, int& rIndex) {
    return ParseAtNumber(AtParameter{rest.substr(0, rest.find(',')), false}, rIndex);
}

// A list of the test command "("ME","SM")" as its texts.
bool ListedTexts(const AtParameter& list, std::vector<std::string>& rTexts) {
    std::vector<AtParameter> items;
    const std::string& t = list.text;
    if (t.size() < 2 || t.front() != '(' || t.back() != ')' || !SplitAtParameters(t.substr(1, t.size() - 2), items))
        return false;
    rTexts.clear();
    for (const AtParameter& item : items) rTexts.push_back(item.text);
    return true;
}

bool Listed(const std::vector<std::string>& texts, const char* text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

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
    m_smsMemoriesAsked = false;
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
        *ask.value = DecodeIdentity(text, m_ucs2);
    }
    return true;
}

std::string AtPhone::EncodeText(const std::wstring& text, bool& rOk) const { return EncodeAtText(text, m_ucs2, rOk); }

bool AtPhone::DecodeText(const std::string& text, std::wstring& rText) const {
    return DecodeAtText(text, m_ucs2, rText);
}

bool AtPhone::DecodeNumber(const std::string& text, std::wstring& rNumber) const {
    return DecodeAtNumber(text, m_ucs2, rNumber);
}

bool AtPhone::SelectPhonebook(const char* memory) {
    if (m_phonebookMemory == memory) return true;
    AtReply reply;
    if (!Run("AT+CPBS=" + Quoted(memory), reply)) return false;
    m_phonebookMemory = memory;
    return true;
}

bool AtPhone::AskSmsMemories() {
    AtReply reply;
    std::vector<AtParameter> p;
    std::string rest;
    m_smsMemoriesAsked = true;
    m_smsMemoriesKnown = false;
    if (!Run("AT+CPMS=?", reply))
        // A phone that does not say which memories it has gets each one tried.
        return reply.result == AtResult::Error || reply.result == AtResult::CmsError ||
               reply.result == AtResult::CmeError;
    if (reply.lines.empty() || !AfterPrefix(reply.lines[0], "+CPMS:", rest) || !SplitAtParameters(rest, p))
        return Nonsense("AT+CPMS=?", reply);
    // Some phones wrap the three lists in one more pair of parentheses.
    if (p.size() == 1 && p[0].text.compare(0, 2, "((") == 0 &&
        !SplitAtParameters(p[0].text.substr(1, p[0].text.size() - 2), p))
        return Nonsense("AT+CPMS=?", reply);
    if (p.empty() || !ListedTexts(p[0], m_smsReadMemories) ||
        !ListedTexts(p.size() > 1 ? p[1] : p[0], m_smsStoreMemories))
        return Nonsense("AT+CPMS=?", reply);
    m_smsMemoriesKnown = true;
    return true;
}

// The memory for reading and deleting, and for storing too where the phone offers it
// there; where received messages go is left as the phone has it.
bool AtPhone::SelectSmsMemory(const char* memory, bool writing, bool& rOffered) {
    if (!m_smsMemoriesAsked && !AskSmsMemories()) return false;
    const bool reads = !m_smsMemoriesKnown || Listed(m_smsReadMemories, memory);
    const bool stores = !m_smsMemoriesKnown || Listed(m_smsStoreMemories, memory);
    rOffered = reads && (stores || !writing);
    if (!rOffered || m_smsMemory == memory) return true;
    AtReply reply;
    const std::string m = Quoted(memory);
    if (!Run("AT+CPMS=" + m + (stores ? "," + m : std::string()), reply)) return false;
    m_smsMemory = memory;
    // "+CPMS: <used>,<total>,...": the size of the memory read from.
    std::string rest;
    std::vector<AtParameter> p;
    m_smsPlaces = kDefaultSmsPlaces;
    if (!reply.lines.empty() && AfterPrefix(reply.lines[0], "+CPMS:", rest) && SplitAtParameters(rest, p) &&
        p.size() >= 2)
        ParseAtNumber(p[1], m_smsPlaces);
    return true;
}

bool AtPhone::ReadPhonebook(const char* memory, PhonebookRead& rRead) {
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
    PhonebookRead read;
    if (!Run(command, reply, ListingBytes(last))) {
        // An empty memory: some phones say "not found".
        if (reply.result == AtResult::CmeError && reply.errorCode == 22) {
            rRead = read;
            return true;
        }
        return false;
    }
    // <index>,<number>,<type>,<text>, then fields that later versions of the standard and
    // phones of their own add (hidden, group, second number, time stamp, ...): not read.
    for (const std::string& line : reply.lines) {
        PhonebookEntry e;
        int type = 129;
        if (!AfterPrefix(line, "+CPBR:", rest) || !LeadingIndex(rest, e.index)) return Nonsense(command, reply);
        std::string why;
        if (!SplitAtParameters(rest, p) || p.size() < 4) why = "the entry does not have the four fields";
        else if (!DecodeNumber(p[1].text, e.number)) why = "the number is not a dialling string";
        else if (!p[2].empty() && !ParseAtNumber(p[2], type)) why = "the number's type is not a number";
        else if (!DecodeText(p[3].text, e.name)) why = "the name is not text of the phone's character set";
        if (!why.empty()) {
            read.unreadable.push_back({e.index, why});
            continue;
        }
        // An international number whose "+" the type carries.
        if ((type & 0x70) == 0x10 && !e.number.empty() && e.number[0] != L'+') e.number.insert(0, 1, L'+');
        read.entries.push_back(e);
    }
    rRead = std::move(read);
    return true;
}

bool AtPhone::WritePhonebookEntry(const char* memory, const PhonebookEntry& entry) {
    bool ok = true;
    const std::string command = "AT+CPBW=" + std::to_string(entry.index) + "," + Quoted(EncodeText(entry.number, ok)) +
                                "," + std::to_string(NumberType(entry.number)) + "," +
                                Quoted(EncodeText(entry.name, ok));
    if (!ok) return Nonsense(command, Unsent("the text has no place in the phone's character set"));
    AtReply reply;
    return SelectPhonebook(memory) && Run(command, reply);
}

bool AtPhone::DeletePhonebookEntry(const char* memory, int index) {
    AtReply reply;
    return SelectPhonebook(memory) && Run("AT+CPBW=" + std::to_string(index), reply);
}

struct AtPhone::SmsRecord {
    enum class Kind { Message, Report, Unreadable } kind = Kind::Unreadable;
    int index = 0;
    SmsMessage message;
    SmsStatusReport report;
    std::string why;
};

// One record of +CMGL (withIndex) or +CMGR: its head after the prefix and the lines after it.
void AtPhone::DecodeSmsRecord(const std::string& head, const std::vector<std::string>& body, bool withIndex,
                              SmsRecord& rRecord) const {
    std::vector<AtParameter> p;
    const size_t first = withIndex ? 1 : 0;
    rRecord.kind = SmsRecord::Kind::Unreadable;
    rRecord.why = "the head does not have its fields";
    if (!SplitAtParameters(head, p) || p.size() < first + 2) return;
    SmsMessage& m = rRecord.message;
    if (m_pduMode) {
        // <stat>,[<alpha>],<length> and one line of PDU.
        int status = 0, length = 0;
        std::string octets;
        DecodedPdu pdu;
        if (!ParseAtNumber(p[first], status) || status > 3 || !ParseAtNumber(p.back(), length)) return;
        rRecord.why = "the PDU is not one line of hexadecimal";
        if (body.size() != 1 || !FromHex(body[0], octets)) return;
        rRecord.why = "the PDU is not as long as its head says";
        if (octets.empty() || octets.size() != 1u + static_cast<unsigned char>(octets[0]) + length) return;
        if (!DecodeSmsPdu(body[0], pdu, rRecord.why)) return;
        rRecord.kind = pdu.kind == PduKind::StatusReport ? SmsRecord::Kind::Report : SmsRecord::Kind::Message;
        rRecord.report = pdu.report;
        m = pdu.message;
        // A <stat> that agrees with the kind of PDU stands; one that does not gives way to it.
        if (IsReceived(static_cast<SmsStatus>(status)) == IsReceived(m.status))
            m.status = static_cast<SmsStatus>(status);
        return;
    }
    // A status report: <stat>,<fo>,<mr>,[<ra>],[<tora>],<scts>,<dt>,<st>.
    if (!p[first + 1].quoted && p.size() >= first + 8) {
        SmsStatusReport& r = rRecord.report;
        int unused = 0;
        rRecord.why = "the status report's fields are not what they should be";
        if (!ParseAtNumber(p[first + 1], unused) || !ParseAtNumber(p[first + 2], r.reference) ||
            !DecodeNumber(p[first + 3].text, r.recipient) || !ParseTimeStamp(p[first + 5].text, r.sent) ||
            !ParseTimeStamp(p[first + 6].text, r.discharged) || !ParseAtNumber(p[first + 7], r.status))
            return;
        rRecord.kind = SmsRecord::Kind::Report;
        return;
    }
    // <stat>,<oa/da>,[<alpha>],[<scts>],...: a phone that leaves the alpha field out puts
    // the time stamp right after the number.
    double date = 0;
    const bool noAlpha = p.size() > first + 2 && !p[first + 2].text.empty() && ParseTimeStamp(p[first + 2].text, date);
    const size_t stamp = noAlpha ? first + 2 : first + 3;
    std::string text;
    // A line break inside the text ends a line of the answer: the lines are joined again
    // (UCS2 hex has no line breaks of its own).
    for (size_t i = 0; i < body.size(); ++i) text += (i > 0 && !m_ucs2 ? "\n" : "") + body[i];
    rRecord.why = "the head's fields are not what they should be";
    if (!StatusFromName(p[first].text, m.status) || !DecodeNumber(p[first + 1].text, m.number) ||
        !ParseTimeStamp(p.size() > stamp ? p[stamp].text : "", m.date))
        return;
    rRecord.why = "the text is not text of the phone's character set";
    if (!DecodeText(text, m.text)) return;
    rRecord.kind = SmsRecord::Kind::Message;
}

bool AtPhone::ReadMessages(const char* memory, MessagesRead& rRead) {
    const std::string command = m_pduMode ? "AT+CMGL=4" : "AT+CMGL=\"ALL\"";
    AtReply reply;
    bool offered = false;
    MessagesRead read;
    if (!SelectSmsMemory(memory, false, offered)) return false;
    if (!offered) {
        rRead = read;
        return true;
    }
    if (!Run(command, reply, ListingBytes(m_smsPlaces))) return false;
    // Each record is a head line and the lines up to the next head: a text can hold line
    // breaks, and a line of it that looks like a head with an index is taken as one.
    auto isHead = [](const std::string& line, std::string& rHead, int& rIndex) {
        return AfterPrefix(line, "+CMGL:", rHead) && LeadingIndex(rHead, rIndex);
    };
    std::string head;
    int index = 0;
    for (size_t i = 0; i < reply.lines.size();) {
        if (!isHead(reply.lines[i], head, index)) return Nonsense(command, reply);
        std::vector<std::string> body;
        std::string nextHead;
        int nextIndex = 0;
        for (++i; i < reply.lines.size() && !isHead(reply.lines[i], nextHead, nextIndex); ++i)
            body.push_back(reply.lines[i]);
        SmsRecord record;
        DecodeSmsRecord(head, body, true, record);
        switch (record.kind) {
        case SmsRecord::Kind::Message: read.messages.push_back({index, record.message}); break;
        case SmsRecord::Kind::Report: read.reports.push_back({index, record.report}); break;
        case SmsRecord::Kind::Unreadable: read.unreadable.push_back({index, record.why}); break;
        }
    }
    rRead = std::move(read);
    return true;
}

bool AtPhone::ReadMessage(const char* memory, int index, SmsMessage& rMessage) {
    const std::string command = "AT+CMGR=" + std::to_string(index);
    AtReply reply;
    std::string head;
    bool offered = false;
    if (!SelectSmsMemory(memory, false, offered)) return false;
    if (!offered) return Nonsense(command, Unsent("the phone keeps no messages there"));
    if (!Run(command, reply)) return false;
    SmsRecord record;
    if (reply.lines.empty() || !AfterPrefix(reply.lines[0], "+CMGR:", head)) return Nonsense(command, reply);
    DecodeSmsRecord(head, std::vector<std::string>(reply.lines.begin() + 1, reply.lines.end()), false, record);
    if (record.kind != SmsRecord::Kind::Message) return Nonsense(command, reply);
    rMessage = record.message;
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
    bool offered = false;
    if (!ok) return Nonsense(command, Unsent("the message cannot be carried"));
    if (!SelectSmsMemory(memory, true, offered)) return false;
    if (!offered) return Nonsense(command, Unsent("the phone does not store messages there"));
    if (!RunWithData(command, data, reply)) return false;
    if (reply.lines.empty() || !AfterPrefix(reply.lines.back(), "+CMGW:", rest) || !SplitAtParameters(rest, p) ||
        p.empty() || !ParseAtNumber(p[0], rIndex))
        return Nonsense(command, reply);
    return true;
}

bool AtPhone::DeleteMessage(const char* memory, int index) {
    AtReply reply;
    bool offered = false;
    const std::string command = "AT+CMGD=" + std::to_string(index);
    if (!SelectSmsMemory(memory, false, offered)) return false;
    if (!offered) return Nonsense(command, Unsent("the phone keeps no messages there"));
    return Run(command, reply);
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
