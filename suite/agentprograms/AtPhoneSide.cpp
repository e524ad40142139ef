#include "AtPhoneSide.h"

#include "KindWork.h"
#include "SmsBoxes.h"

namespace agentwork {

namespace {

const char* MemoryName(simphone::Memory m) { return m == simphone::Memory::SM ? "SM" : "ME"; }

const simphone::Memory kMemories[] = {simphone::Memory::ME, simphone::Memory::SM};

bool Wanted(unsigned mask, simphone::Memory m) { return (mask & (m == simphone::Memory::SM ? kMemSM : kMemME)) != 0; }

template <class TItem>
const TItem* FindSame(const std::vector<TItem>& items, const TItem& item) {
    for (const TItem& i : items)
        if (SameEntry(i, item)) return &i;
    return nullptr;
}

bool SameOnPhone(const simphone::Contact& a, const simphone::Contact& b) {
    return a.name == b.name && a.number == b.number;
}

bool SameOnPhone(const simphone::Sms& a, const simphone::Sms& b) {
    return a.number == b.number && a.text == b.text && a.box == b.box && a.read == b.read &&
           (a.box != simphone::SmsBox::Inbox || a.date == b.date);
}

atphone::SmsMessage MessageOf(const simphone::Sms& s) { return {atphone::StatusOfBox(s), s.number, s.date, s.text}; }

}  // namespace

bool CAtPhoneSide::LoadContacts(unsigned mask, std::vector<simphone::Contact>& rContacts) {
    std::vector<simphone::Contact> contacts;
    for (simphone::Memory m : kMemories) {
        std::vector<atphone::PhonebookEntry> entries;
        if (!Wanted(mask, m)) continue;
        if (!m_phone.ReadPhonebook(MemoryName(m), entries)) return false;
        for (const atphone::PhonebookEntry& e : entries) contacts.push_back({m, e.index, L"", e.name, e.number, L""});
    }
    rContacts = std::move(contacts);
    return true;
}

bool CAtPhoneSide::LoadMessages(unsigned mask, std::vector<simphone::Sms>& rMessages) {
    std::vector<simphone::Sms> messages;
    for (simphone::Memory m : kMemories) {
        std::vector<atphone::StoredSms> stored;
        if (!Wanted(mask, m)) continue;
        if (!m_phone.ReadMessages(MemoryName(m), stored)) return false;
        for (const atphone::StoredSms& s : stored) {
            simphone::Sms sms;
            sms.memory = m;
            sms.index = s.index;
            sms.number = s.message.number;
            sms.date = s.message.date;
            sms.text = s.message.text;
            atphone::SetBoxOf(sms, s.message.status);
            messages.push_back(sms);
        }
    }
    rMessages = std::move(messages);
    return true;
}

bool CAtPhoneSide::PushContacts(const std::vector<simphone::Contact>& before,
                                const std::vector<simphone::Contact>& after, const CAgentReporter& reporter) {
    std::vector<const simphone::Contact*> gone, written;
    for (const auto& b : before)
        if (!FindSame(after, b)) gone.push_back(&b);
    for (const auto& a : after)
        if (const simphone::Contact* b = FindSame(before, a); !b || !SameOnPhone(*b, a)) written.push_back(&a);
    m_done = 0;
    m_total = gone.size() + written.size();
    for (const simphone::Contact* c : gone) {
        if (!m_phone.DeletePhonebookEntry(MemoryName(c->memory), c->index)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (const simphone::Contact* c : written) {
        if (!m_phone.WritePhonebookEntry(MemoryName(c->memory), {c->index, c->number, c->name})) return false;
        reporter.Progress(++m_done, m_total);
    }
    return true;
}

bool CAtPhoneSide::PushMessages(const std::vector<simphone::Sms>& before, std::vector<simphone::Sms>& rAfter,
                                bool sending, bool& rIndexesMoved, const CAgentReporter& reporter) {
    // A message changes on the phone by being deleted and stored again; reading one marks it read.
    std::vector<const simphone::Sms*> gone;
    std::vector<simphone::Sms*> stored, read;
    for (const auto& b : before) {
        const simphone::Sms* a = FindSame(rAfter, b);
        if (!a) {
            gone.push_back(&b);
        } else if (!SameOnPhone(b, *a)) {
            simphone::Sms unread = *a;
            unread.read = false;
            if (b.box == simphone::SmsBox::Inbox && !b.read && SameOnPhone(b, unread)) continue;
            gone.push_back(&b);
        }
    }
    for (auto& a : rAfter) {
        const simphone::Sms* b = FindSame(before, a);
        if (b && SameOnPhone(*b, a)) continue;
        simphone::Sms unread = a;
        unread.read = false;
        if (b && b->box == simphone::SmsBox::Inbox && !b->read && SameOnPhone(*b, unread)) read.push_back(&a);
        else stored.push_back(&a);
    }
    m_done = 0;
    m_total = gone.size() + stored.size() + read.size();
    rIndexesMoved = false;
    for (const simphone::Sms* s : gone) {
        if (!m_phone.DeleteMessage(MemoryName(s->memory), s->index)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (simphone::Sms* s : read) {
        atphone::SmsMessage message;
        if (!m_phone.ReadMessage(MemoryName(s->memory), s->index, message)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (simphone::Sms* s : stored) {
        const bool send = sending && s->box == simphone::SmsBox::Sent && !FindSame(before, *s);
        if (send && !m_phone.SendMessage(MessageOf(*s))) return false;
        int index = 0;
        if (!m_phone.WriteMessage(MemoryName(s->memory), MessageOf(*s), index)) return false;
        rIndexesMoved = rIndexesMoved || index != s->index;
        s->index = index;
        reporter.Progress(++m_done, m_total);
    }
    return true;
}

}  // namespace agentwork
