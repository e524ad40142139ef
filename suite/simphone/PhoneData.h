// The contents of a simulated phone: its own memory and SIM card as the agent programs
// see them. Dates are OLE Automation dates (days since 30 December 1899).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace simphone {

// Text limits of the phone's fields, in characters: no wider than the PC-side columns the
// agents copy them into (checked by the agent programs' tests).
constexpr size_t kShortText = 50;
constexpr size_t kText = 127;
constexpr size_t kLongText = 254;
constexpr size_t kProfileName = 47;

enum class Memory { ME = 0, SM = 1 };

struct Contact {
    Memory memory = Memory::ME;
    int index = 0;
    std::wstring group;  // a group's name, or empty
    std::wstring name;
    std::wstring number;
    std::wstring email;
};

struct Group {
    int index = 0;
    std::wstring name;
    std::wstring ringTone;
};

enum class OrgKind { Schedule = 0, Anniversary = 1, Todo = 2, Miscellaneous = 3, Memo = 4 };

struct OrgEntry {
    OrgKind kind = OrgKind::Schedule;
    int index = 0;
    std::wstring title;
    std::wstring location;
    std::wstring note;
    double start = 0;  // 0: no date
    double end = 0;
    int alarmMinutes = -1;  // -1: no alarm
    bool done = false;
};

enum class SmsBox { Inbox = 0, Sent = 1, Outbox = 2, Drafts = 3 };

struct Sms {
    Memory memory = Memory::ME;
    int index = 0;
    SmsBox box = SmsBox::Inbox;
    bool read = false;
    std::wstring number;
    double date = 0;
    std::wstring text;
};

struct Mms {
    int index = 0;
    SmsBox box = SmsBox::Inbox;
    bool read = false;
    std::wstring from;
    std::wstring subject;
    double date = 0;
};

struct Profile {
    int index = 0;
    std::wstring name;
    std::wstring ringTone;
    int volume = 0;
    bool vibrate = false;
};

struct Phone {
    std::vector<Contact> contacts;
    std::vector<Group> groups;
    std::vector<OrgEntry> organiser;
    std::vector<Sms> sms;
    std::vector<Mms> mms;
    std::vector<Profile> profiles;
    bool privateLocked = false;
};

}  // namespace simphone
