// A phone that speaks the standard AT command sets: its identity, its phonebook
// memories and its SMS, over an AT channel. Texts go in UCS2 when the phone offers it
// and in the GSM alphabet otherwise; SMS in PDU mode when the phone offers it and in
// text mode otherwise. Every call returns false on a failure and keeps it in Failure().
#pragma once

#include "AtChannel.h"
#include "SmsPdu.h"

#include <string>
#include <vector>

namespace atphone {

struct PhoneIdentity {
    std::wstring maker;   // AT+CGMI
    std::wstring model;   // AT+CGMM
    std::wstring serial;  // AT+CGSN
};

struct PhonebookEntry {
    int index = 0;
    std::wstring number;
    std::wstring name;
};

struct StoredSms {
    int index = 0;
    SmsMessage message;
};

struct StoredStatusReport {
    int index = 0;
    SmsStatusReport report;
};

// A record the phone holds that a read could not take: its index, and why.
struct UnreadableRecord {
    int index = 0;
    std::string why;
};

// A memory as read: the records it holds, each readable one decoded and every other one
// named, so that one damaged record costs only itself.
struct PhonebookRead {
    std::vector<PhonebookEntry> entries;
    std::vector<UnreadableRecord> unreadable;
};

struct MessagesRead {
    std::vector<StoredSms> messages;
    std::vector<StoredStatusReport> reports;
    std::vector<UnreadableRecord> unreadable;
};

struct AtFailure {
    std::string command;  // the command the phone failed on
    AtReply reply;        // its result, or Ok with a reply that made no sense
    // The command went out and the phone did not refuse it: what it asked may be done.
    bool MayHaveActed() const;
    std::string Describe() const;
};

class AtPhone {
public:
    explicit AtPhone(AtChannel& channel) : m_channel(channel) {}

    // Wakes the phone (AT), turns the echo off, asks for numbered errors and picks the
    // character set and the SMS mode.
    bool Start();
    bool Identify(PhoneIdentity& rIdentity);

    // memory: "ME" or "SM". False only when the answer as a whole cannot be followed.
    bool ReadPhonebook(const char* memory, PhonebookRead& rRead);
    bool WritePhonebookEntry(const char* memory, const PhonebookEntry& entry);
    bool DeletePhonebookEntry(const char* memory, int index);

    // A memory the phone does not offer for reading (AT+CPMS=?) holds no messages.
    bool ReadMessages(const char* memory, MessagesRead& rRead);
    // Reading a received message marks it read on the phone; false also for a record
    // that is not a readable message.
    bool ReadMessage(const char* memory, int index, SmsMessage& rMessage);
    // Stores a message; the phone picks its index.
    bool WriteMessage(const char* memory, const SmsMessage& message, int& rIndex);
    bool DeleteMessage(const char* memory, int index);
    bool SendMessage(const SmsMessage& message);

    const AtFailure& Failure() const { return m_failure; }

private:
    bool Run(const std::string& command, AtReply& rReply, size_t answerBytes = kShortAnswerBytes);
    bool RunWithData(const std::string& command, const std::string& data, AtReply& rReply);
    bool Nonsense(const std::string& command, const AtReply& reply);
    bool SelectPhonebook(const char* memory);
    // rOffered: whether the phone reads messages from the memory (AT+CPMS=?); writing
    // needs it offered for storing too.
    bool SelectSmsMemory(const char* memory, bool writing, bool& rOffered);
    bool AskSmsMemories();
    std::string EncodeText(const std::wstring& text, bool& rOk) const;
    bool DecodeText(const std::string& text, std::wstring& rText) const;
    bool DecodeNumber(const std::string& text, std::wstring& rNumber) const;
    struct SmsRecord;
    void DecodeSmsRecord(const std::string& head, const std::vector<std::string>& body, bool withIndex,
                         SmsRecord& rRecord) const;

    AtChannel& m_channel;
    AtFailure m_failure;
    bool m_ucs2 = false;
    bool m_pduMode = true;
    std::string m_phonebookMemory, m_smsMemory;  // the memories selected last
    int m_smsPlaces = 0;                         // of the SMS memory selected
    // The memories of AT+CPMS=? for reading and for storing; not asked yet, or the phone
    // did not say: every memory is tried.
    bool m_smsMemoriesAsked = false, m_smsMemoriesKnown = false;
    std::vector<std::string> m_smsReadMemories, m_smsStoreMemories;
};

}  // namespace atphone
