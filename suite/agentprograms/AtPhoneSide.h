// The phone's side of the phonebook and the SMS when the phone speaks AT commands: the
// entries read from its memories, and the changes an operation made to them written
// back, deletions first, one command per record.
#pragma once

#include "AgentReporter.h"
#include "AtPhone.h"
#include "PhoneRecords.h"

#include <vector>

namespace agentprograms {

class CAtPhoneSide {
public:
    explicit CAtPhoneSide(atphone::AtPhone& phone) : m_phone(phone) {}

    // mask: the memories, as KindWork's kMemME and kMemSM.
    bool LoadContacts(unsigned mask, std::vector<phonemodel::Contact>& rContacts);
    bool LoadMessages(unsigned mask, std::vector<phonemodel::Sms>& rMessages);

    // Brings the phone from before to after. Contacts keep their indexes; messages get
    // the index the phone picks, set in rAfter (rIndexesMoved tells whether one moved).
    // With sending, messages that are new in the sent box are sent before they are stored.
    bool PushContacts(const std::vector<phonemodel::Contact>& before, const std::vector<phonemodel::Contact>& after,
                      const CAgentReporter& reporter);
    bool PushMessages(const std::vector<phonemodel::Sms>& before, std::vector<phonemodel::Sms>& rAfter, bool sending,
                      bool& rIndexesMoved, const CAgentReporter& reporter);

    // Of the last push: the records done before it stopped, and all it had to do.
    size_t Done() const { return m_done; }
    size_t Total() const { return m_total; }
    // A push that would write over a record the loads could not read does nothing: why.
    const std::wstring& Refusal() const { return m_refusal; }

    // Of the loads: the records they could not read, which stay on the phone as they are
    // ("SM 4: <why>"), and the status reports, which are no messages of the PC's table.
    const std::vector<std::wstring>& Unreadable() const { return m_unreadableText; }
    const std::vector<std::wstring>& StatusReports() const { return m_reports; }

private:
    atphone::AtPhone& m_phone;
    size_t m_done = 0, m_total = 0;
    std::wstring m_refusal;
    std::vector<phonemodel::Contact> m_unreadableContacts;  // their places only
    std::vector<std::wstring> m_unreadableText, m_reports;
};

}  // namespace agentprograms
