// The simulated phone's side of the AT command sets: it takes the bytes a client sends
// and gives the bytes the phone answers, over the contents of a phone file, which it
// reads again before every command line and saves (write, then replace) after every change.
#pragma once

#include "PhoneRecords.h"

#include <string>

namespace phonesim {

struct Identity {
    std::string maker = "DREXLIN";
    std::string model = "N970";
    std::string serial = "356938035643809";
};

class AtServer {
public:
    AtServer(phonemodel::Phone phone, std::wstring phoneFile, Identity identity);

    // The answer to the bytes received so far; commands end in CR, the text after a "> "
    // prompt in Ctrl-Z (Esc drops it).
    std::string Receive(const std::string& bytes);
    // The command line that Receive answered last, for the fault modes.
    const std::string& LastCommand() const { return m_lastCommand; }

private:
    std::string Line(const std::string& line);
    std::string Extended(const std::string& command);
    std::string ServiceCentre(const std::string& args);
    std::string Phonebook(const std::string& name, const std::string& args);
    std::string Messages(const std::string& name, const std::string& args);
    std::string TakeMessage(const std::string& data);
    std::string Final(const std::string& info = std::string()) const;
    std::string Cme(int code) const;
    std::string Cms(int code) const;
    std::string Encode(const std::wstring& text) const;
    bool Decode(const std::string& text, std::wstring& rText) const;
    bool Save();
    void Reload();

    phonemodel::Phone m_phone;
    std::wstring m_phoneFile;
    Identity m_identity;
    std::wstring m_fileStamp;  // of the file as last read or written
    std::string m_input;
    std::string m_lastCommand;
    bool m_echo = true;
    int m_errors = 0;  // AT+CMEE
    bool m_ucs2 = false;
    bool m_textMode = false;
    std::wstring m_serviceCentre = L"+491710760000";
    phonemodel::Memory m_phonebook = phonemodel::Memory::ME;
    phonemodel::Memory m_sms = phonemodel::Memory::ME;
    // A message being typed after the prompt: "W" stored with a status, "S" sent.
    bool m_awaitingText = false;
    char m_textFor = 0;
    int m_textStatus = 2;
    std::wstring m_textNumber;
};

}  // namespace phonesim
