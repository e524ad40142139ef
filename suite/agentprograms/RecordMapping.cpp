#include "RecordMapping.h"

#include "RowAccess.h"
#include "DateText.h"
#include "SuiteTables.h"

namespace agentprograms {

using suitecommon::ClearRow;
using suitecommon::GetDate;
using suitecommon::GetI4;
using suitecommon::GetText;
using suitecommon::PutDate;
using suitecommon::PutI4;
using suitecommon::PutR8;
using suitecommon::PutText;

namespace {

phonemodel::Memory MemoryOf(LONG n) { return n == 1 ? phonemodel::Memory::SM : phonemodel::Memory::ME; }

// Any kind outside the five reads as a schedule entry.
phonemodel::OrgKind OrgKindOf(LONG n) {
    return n >= 0 && n <= 4 ? static_cast<phonemodel::OrgKind>(n) : phonemodel::OrgKind::Schedule;
}

// The box column holds the box's token; unknown texts read as the inbox.
phonemodel::SmsBox BoxFromToken(const std::wstring& token) {
    phonemodel::SmsBox box = phonemodel::SmsBox::Inbox;
    phonemodel::FromToken(token, box);
    return box;
}

}  // namespace

void ToRow(const phonemodel::Contact& item, PimMdb::CPhonebookAccessor& row) {
    using namespace suitecommon::phonebook;
    ClearRow(row);
    PutI4(row, kEntryIndex, item.index);
    PutI4(row, kMemory, static_cast<LONG>(item.memory));
    PutText(row, kName, item.name);
    PutText(row, kNumber, item.number);
    PutText(row, kEmail, item.email);
    PutText(row, kGroupName, item.group);
}

void FromRow(const PimMdb::CPhonebookAccessor& row, phonemodel::Contact& item) {
    using namespace suitecommon::phonebook;
    item.index = GetI4(row, kEntryIndex);
    item.memory = MemoryOf(GetI4(row, kMemory));
    item.name = GetText(row, kName);
    item.number = GetText(row, kNumber);
    item.email = GetText(row, kEmail);
    item.group = GetText(row, kGroupName);
}

void ToRow(const phonemodel::Group& item, PimMdb::CGroupAccessor& row) {
    using namespace suitecommon::phonegroup;
    ClearRow(row);
    PutI4(row, kGroupIndex, item.index);
    PutText(row, kName, item.name);
    PutText(row, kRingTone, item.ringTone);
}

void FromRow(const PimMdb::CGroupAccessor& row, phonemodel::Group& item) {
    using namespace suitecommon::phonegroup;
    item.index = GetI4(row, kGroupIndex);
    item.name = GetText(row, kName);
    item.ringTone = GetText(row, kRingTone);
}

void ToRow(const phonemodel::OrgEntry& item, PimMdb::COrganiserAccessor& row) {
    using namespace suitecommon::organiser;
    ClearRow(row);
    PutI4(row, kEntryIndex, item.index);
    PutI4(row, kKind, static_cast<LONG>(item.kind));
    PutText(row, kTitle, item.title);
    PutText(row, kLocation, item.location);
    PutText(row, kNote, item.note);
    PutDate(row, kStartDate, item.start);
    PutDate(row, kEndDate, item.end);
    PutI4(row, kAlarmMinutes, item.alarmMinutes);
    PutR8(row, kLengthDays, item.end != 0 && item.start != 0 ? item.end - item.start : 0.0);
    PutI4(row, kDone, item.done ? 1 : 0);
}

void FromRow(const PimMdb::COrganiserAccessor& row, phonemodel::OrgEntry& item) {
    using namespace suitecommon::organiser;
    item.index = GetI4(row, kEntryIndex);
    item.kind = OrgKindOf(GetI4(row, kKind));
    item.title = GetText(row, kTitle);
    item.location = GetText(row, kLocation);
    item.note = GetText(row, kNote);
    item.start = GetDate(row, kStartDate);
    item.end = GetDate(row, kEndDate);
    item.alarmMinutes = GetI4(row, kAlarmMinutes) < 0 ? -1 : GetI4(row, kAlarmMinutes);
    item.done = GetI4(row, kDone) != 0;
}

void ToRow(const phonemodel::Sms& item, MsgMdb::CSmsAccessor& row) {
    using namespace suitecommon::sms;
    ClearRow(row);
    PutI4(row, kEntryIndex, item.index);
    PutI4(row, kMemory, static_cast<LONG>(item.memory));
    PutText(row, kNumber, item.number);
    PutText(row, kBox, phonemodel::TokenOf(item.box));
    PutDate(row, kSentDate, item.date);
    if (item.read) PutDate(row, kReadDate, item.date != 0 ? item.date : 1.0);
    PutText(row, kText, item.text);
}

void FromRow(const MsgMdb::CSmsAccessor& row, phonemodel::Sms& item) {
    using namespace suitecommon::sms;
    item.index = GetI4(row, kEntryIndex);
    item.memory = MemoryOf(GetI4(row, kMemory));
    item.number = GetText(row, kNumber);
    item.box = BoxFromToken(GetText(row, kBox));
    item.date = GetDate(row, kSentDate);
    item.read = GetDate(row, kReadDate) != 0;
    item.text = GetText(row, kText);
}

void ToRow(const phonemodel::Mms& item, MsgMdb::CMmsAccessor& row) {
    using namespace suitecommon::mms;
    ClearRow(row);
    PutI4(row, kEntryIndex, item.index);
    PutText(row, kSender, item.from);
    PutText(row, kSubject, item.subject);
    PutText(row, kBox, phonemodel::TokenOf(item.box));
    PutText(row, kSentDate, phonemodel::FormatDateText(item.date));
    PutI4(row, kIsRead, item.read ? 1 : 0);
}

void FromRow(const MsgMdb::CMmsAccessor& row, phonemodel::Mms& item) {
    using namespace suitecommon::mms;
    item.index = GetI4(row, kEntryIndex);
    item.from = GetText(row, kSender);
    item.subject = GetText(row, kSubject);
    item.box = BoxFromToken(GetText(row, kBox));
    phonemodel::ParseDateText(GetText(row, kSentDate), item.date);
    item.read = GetI4(row, kIsRead) != 0;
}

void ToRow(const phonemodel::Profile& item, SetMdb::CProfileAccessor& row) {
    using namespace suitecommon::profile;
    ClearRow(row);
    PutI4(row, kProfileIndex, item.index);
    PutText(row, kName, item.name);
    PutText(row, kRingTone, item.ringTone);
    PutI4(row, kVolume, item.volume);
    PutI4(row, kVibrate, item.vibrate ? 1 : 0);
}

void FromRow(const SetMdb::CProfileAccessor& row, phonemodel::Profile& item) {
    using namespace suitecommon::profile;
    item.index = GetI4(row, kProfileIndex);
    item.name = GetText(row, kName);
    item.ringTone = GetText(row, kRingTone);
    item.volume = GetI4(row, kVolume);
    item.vibrate = GetI4(row, kVibrate) != 0;
}

}  // namespace agentprograms
