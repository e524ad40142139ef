// The text of a name in the agent program table: AGENT_NAME_TEXT(PBLoad) is L"PBLoad",
// and an empty slot gives the empty text.
#pragma once

#define AGENT_NAME_TEXT_(text) L##text
#define AGENT_NAME_TEXT(name) AGENT_NAME_TEXT_(#name)
