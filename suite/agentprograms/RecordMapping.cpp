#include "RecordMapping.h"

#include "RowAccess.h"
#include "DateText.h"

namespace agentprograms {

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
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutI4(row, 2, static_cast<LONG>(item.memory));
    PutText(row, 3, item.name);
    PutText(row, 4, item.number);
    PutText(row, 5, item.email);
    PutText(row, 6, item.group);
}

void FromRow(const PimMdb::CPhonebookAccessor& row, phonemodel::Contact& item) {
    item.index = GetI4(row, 1);
    item.memory = MemoryOf(GetI4(row, 2));
    item.name = GetText(row, 3);
    item.number = GetText(row, 4);
    item.email = GetText(row, 5);
    item.group = GetText(row, 6);
}

void ToRow(const phonemodel::Group& item, PimMdb::CGroupAccessor& row) {
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutText(row, 2, item.name);
    PutText(row, 3, item.ringTone);
}

void FromRow(const PimMdb::CGroupAccessor& row, phonemodel::Group& item) {
    item.index = GetI4(row, 1);
    item.name = GetText(row, 2);
    item.ringTone = GetText(row, 3);
}

void ToRow(const phonemodel::OrgEntry& item, PimMdb::COrganiserAccessor& row) {
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutI4(row, 2, static_cast<LONG>(item.kind));
    PutText(row, 3, item.title);
    PutText(row, 4, item.location);
    PutText(row, 5, item.note);
    PutDate(row, 6, item.start);
    PutDate(row, 7, item.end);
    PutI4(row, 8, item.alarmMinutes);
    PutR8(row, 9, item.end != 0 && item.start != 0 ? item.end - item.start : 0.0);
    PutI4(row, 10, item.done ? 1 : 0);
}

void FromRow(const PimMdb::COrganiserAccessor& row, phonemodel::OrgEntry& item) {
    item.index = GetI4(row, 1);
    item.kind = OrgKindOf(GetI4(row, 2));
    item.title = GetText(row, 3);
    item.location = GetText(row, 4);
    item.note = GetText(row, 5);
    item.start = GetDate(row, 6);
    item.end = GetDate(row, 7);
    item.alarmMinutes = GetI4(row, 8) < 0 ? -1 : GetI4(row, 8);
    item.done = GetI4(row, 10) != 0;
}

void ToRow(const phonemodel::Sms& item, MsgMdb::CSmsAccessor& row) {
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutI4(row, 2, static_cast<LONG>(item.memory));
    PutText(row, 3, item.number);
    PutText(row, 4, phonemodel::TokenOf(item.box));
    PutDate(row, 5, item.date);
    if (item.read) PutDate(row, 6, item.date != 0 ? item.date : 1.0);
    PutText(row, 7, item.text);
}

void FromRow(const MsgMdb::CSmsAccessor& row, phonemodel::Sms& item) {
    item.index = GetI4(row, 1);
    item.memory = MemoryOf(GetI4(row, 2));
    item.number = GetText(row, 3);
    item.box = BoxFromToken(GetText(row, 4));
    item.date = GetDate(row, 5);
    item.read = GetDate(row, 6) != 0;
    item.text = GetText(row, 7);
}

void ToRow(const phonemodel::Mms& item, MsgMdb::CMmsAccessor& row) {
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutText(row, 2, item.from);
    PutText(row, 3, item.subject);
    PutText(row, 4, phonemodel::TokenOf(item.box));
    PutText(row, 5, phonemodel::FormatDateText(item.date));
    PutI4(row, 9, item.read ? 1 : 0);
}

void FromRow(const MsgMdb::CMmsAccessor& row, phonemodel::Mms& item) {
    item.index = GetI4(row, 1);
    item.from = GetText(row, 2);
    item.subject = GetText(row, 3);
    item.box = BoxFromToken(GetText(row, 4));
    phonemodel::ParseDateText(GetText(row, 5), item.date);
    item.read = GetI4(row, 9) != 0;
}

void ToRow(const phonemodel::Profile& item, SetMdb::CProfileAccessor& row) {
    ClearRow(row);
    PutI4(row, 1, item.index);
    PutText(row, 2, item.name);
    PutText(row, 3, item.ringTone);
    PutI4(row, 4, item.volume);
    PutI4(row, 7, item.vibrate ? 1 : 0);
}

void FromRow(const SetMdb::CProfileAccessor& row, phonemodel::Profile& item) {
    item.index = GetI4(row, 1);
    item.name = GetText(row, 2);
    item.ringTone = GetText(row, 3);
    item.volume = GetI4(row, 4);
    item.vibrate = GetI4(row, 7) != 0;
}

}  // namespace agentprograms
