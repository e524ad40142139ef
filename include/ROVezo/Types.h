// Value types shared by the library's subsystems.
#pragma once

// The data kind an agent program works on. Any other value behaves like AGENT_NO_PROGRAMS.
enum ComnAgentType {
    AGENT_PHONEBOOK = 0,
    AGENT_ORGANISER = 1,
    AGENT_NO_PROGRAMS = 2,
    AGENT_SMS = 3,
    AGENT_MMS = 4,
    AGENT_PROFILE = 5,
};

// A memory of the phone. Each user says how it treats other values.
enum MobileStorage {
    MOBILE_ME = 0,   // the phone's own memory, token "ME"
    MOBILE_SM = 1,   // the SIM card, token "SM"
    MOBILE_ALL = 2,  // both
};

// Where a move goes; every value other than STORAGE_PC counts as STORAGE_PHONE.
enum Storage {
    STORAGE_PHONE = 0,
    STORAGE_PC = 1,
};

// The suite's application kinds. The library gives the values no meaning: it stores
// them and passes them on; any 32-bit value is allowed.
enum OrvaneType : int {
    ORVANE_TYPE_NONE = 0,
};
