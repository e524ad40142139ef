// The extra "CurrentPhone" values that the connection manager writes for the agent
// programs, beside the ones the library reads.
#pragma once

namespace suitecommon {

// The full path of the connected simulated phone's file.
constexpr const wchar_t* kPhoneFileValue = L"PhoneFile";
// 1 when the phone on "Port" speaks AT commands: the agents then reach its phonebook and
// SMS through the port.
constexpr const wchar_t* kAtCommandsValue = L"AtCommands";

}  // namespace suitecommon
