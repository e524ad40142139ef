// The contents of a phone: its own memory and SIM card as the agent programs see them.
// Dates are OLE Automation dates (CivilDate.h), 0 for none.
#pragma once

#include "Vocabulary.h"

#include <string>
#include <vector>

namespace phonemodel {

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

}  // namespace phonemodel
