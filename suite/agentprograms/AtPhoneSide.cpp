#include "AtPhoneSide.h"

#include "KindWork.h"
#include "SmsBoxes.h"

namespace agentprograms {

namespace {

std::string MemoryName(phonemodel::Memory m) { return phonemodel::NarrowTokenOf(m); }

template <class TItem>
const TItem* FindSame(const std::vector<TItem>& items, const TItem& item) {
    for (const TItem& i : items)
        if (SameEntry(i, item)) return &i;
    return nullptr;
}

bool SameOnPhone(const phonemodel::Contact& a, const phonemodel::Contact& b) {
    return a.name == b.name && a.number == b.number;
}

bool SameOnPhone(const phonemodel::Sms& a, const phonemodel::Sms& b) {
    return a.number == b.number && a.text == b.text && a.box == b.box && a.read == b.read &&
           (a.box != phonemodel::SmsBox::Inbox || a.date == b.date);
}

atphone::SmsMessage MessageOf(const phonemodel::Sms& s) { return {atphone::StatusOfBox(s), s.number, s.date, s.text}; }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring Place(phonemodel::Memory m, int index) { return Wide(MemoryName(m)) + L" " + std::to_wstring(index); }

std::wstring DescribeReport(const atphone::SmsStatusReport& r) {
    const wchar_t* what = r.status < 32 ? L"delivered" : r.status < 64 ? L"not delivered yet" : L"not delivered";
    return L"a status report: message " + std::to_wstring(r.reference) + L" to " + r.recipient + L" " + what +
           L" (status " + std::to_wstring(r.status) + L")";
}

}  // namespace

bool CAtPhoneSide::LoadContacts(unsigned mask, std::vector<phonemodel::Contact>& rContacts) {
    std::vector<phonemodel::Contact> contacts;
    for (const auto& memory : phonemodel::kMemoryTokens) {
        const phonemodel::Memory m = memory.value;
        atphone::PhonebookRead read;
        if (!InMask(mask, m)) continue;
        if (!m_phone.ReadPhonebook(MemoryName(m).c_str(), read)) return false;
        for (const atphone::PhonebookEntry& e : read.entries)
            contacts.push_back({m, e.index, L"", e.name, e.number, L""});
        for (const atphone::UnreadableRecord& u : read.unreadable) {
            m_unreadableContacts.push_back({m, u.index, L"", L"", L"", L""});
            m_unreadableText.push_back(Place(m, u.index) + L": " + Wide(u.why));
        }
    }
    rContacts = std::move(contacts);
    return true;
}

bool CAtPhoneSide::LoadMessages(unsigned mask, std::vector<phonemodel::Sms>& rMessages) {
    std::vector<phonemodel::Sms> messages;
    for (const auto& memory : phonemodel::kMemoryTokens) {
        const phonemodel::Memory m = memory.value;
        atphone::MessagesRead read;
        if (!InMask(mask, m)) continue;
        if (!m_phone.ReadMessages(MemoryName(m).c_str(), read)) return false;
        for (const atphone::UnreadableRecord& u : read.unreadable)
            m_unreadableText.push_back(Place(m, u.index) + L": " + Wide(u.why));
        for (const atphone::StoredStatusReport& r : read.reports)
            m_reports.push_back(Place(m, r.index) + L": " + DescribeReport(r.report));
        for (const atphone::StoredSms& s : read.messages) {
            phonemodel::Sms sms;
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

bool CAtPhoneSide::PushContacts(const std::vector<phonemodel::Contact>& before,
                                const std::vector<phonemodel::Contact>& after, const CAgentReporter& reporter) {
    std::vector<const phonemodel::Contact*> gone, written;
    for (const auto& b : before)
        if (!FindSame(after, b)) gone.push_back(&b);
    for (const auto& a : after)
        if (const phonemodel::Contact* b = FindSame(before, a); !b || !SameOnPhone(*b, a)) written.push_back(&a);
    m_done = 0;
    m_total = gone.size() + written.size();
    m_refusal.clear();
    for (const phonemodel::Contact* c : written)
        if (FindSame(m_unreadableContacts, *c)) {
            m_refusal = L"the phone's entry " + Place(c->memory, c->index) +
                        L" could not be read and is not written over: nothing was done";
            return false;
        }
    for (const phonemodel::Contact* c : gone) {
        if (!m_phone.DeletePhonebookEntry(MemoryName(c->memory).c_str(), c->index)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (const phonemodel::Contact* c : written) {
        if (!m_phone.WritePhonebookEntry(MemoryName(c->memory).c_str(), {c->index, c->number, c->name})) return false;
        reporter.Progress(++m_done, m_total);
    }
    return true;
}

bool CAtPhoneSide::PushMessages(const std::vector<phonemodel::Sms>& before, std::vector<phonemodel::Sms>& rAfter,
                                bool sending, bool& rIndexesMoved, const CAgentReporter& reporter) {
    // A message changes on the phone by being deleted and stored again; reading one marks it read.
    std::vector<const phonemodel::Sms*> gone;
    std::vector<phonemodel::Sms*> stored, read;
    for (const auto& b : before) {
        const phonemodel::Sms* a = FindSame(rAfter, b);
        if (!a) {
            gone.push_back(&b);
        } else if (!SameOnPhone(b, *a)) {
            phonemodel::Sms unread = *a;
            unread.read = false;
            if (b.box == phonemodel::SmsBox::Inbox && !b.read && SameOnPhone(b, unread)) continue;
            gone.push_back(&b);
        }
    }
    for (auto& a : rAfter) {
        const phonemodel::Sms* b = FindSame(before, a);
        if (b && SameOnPhone(*b, a)) continue;
        phonemodel::Sms unread = a;
        unread.read = false;
        if (b && b->box == phonemodel::SmsBox::Inbox && !b->read && SameOnPhone(*b, unread)) read.push_back(&a);
        else stored.push_back(&a);
    }
    m_done = 0;
    m_total = gone.size() + stored.size() + read.size();
    rIndexesMoved = false;
    for (const phonemodel::Sms* s : gone) {
        if (!m_phone.DeleteMessage(MemoryName(s->memory).c_str(), s->index)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (phonemodel::Sms* s : read) {
        atphone::SmsMessage message;
        if (!m_phone.ReadMessage(MemoryName(s->memory).c_str(), s->index, message)) return false;
        reporter.Progress(++m_done, m_total);
    }
    for (phonemodel::Sms* s : stored) {
        const bool send = sending && s->box == phonemodel::SmsBox::Sent && !FindSame(before, *s);
        if (send && !m_phone.SendMessage(MessageOf(*s))) return false;
        int index = 0;
        if (!m_phone.WriteMessage(MemoryName(s->memory).c_str(), MessageOf(*s), index)) return false;
        rIndexesMoved = rIndexesMoved || index != s->index;
        s->index = index;
        reporter.Progress(++m_done, m_total);
    }
    return true;
}

}  // namespace agentprograms
