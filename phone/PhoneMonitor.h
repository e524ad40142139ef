// What the current phone's monitor thread keeps: the watched "PhoneFunc" and
// "CurrentPhone" keys, a reading of each, and the flags of the phone function key.
#pragma once

#include "ROVezo/CurrentPhone.h"
#include "core/FollowedKey.h"
#include "core/KeyWatcher.h"
#include "PhoneFuncFlags.h"

struct CCurrentPhone::Monitor {
    explicit Monitor(CCurrentPhone& phone);

    // The organiser flags of the phone function key and the members they set, in the
    // order of PhoneFuncFlags.
    struct OrganiserFlag {
        const wchar_t* name;
        bool CCurrentPhone::*member;
    };
    static const OrganiserFlag kOrganiserFlags[rovezo::phone::PhoneFuncFlags::kCount];
    // Reads every flag from the key; a null key reads none.
    static void ReadOrganiserFlags(HKEY hKey, rovezo::phone::PhoneFuncFlags& flags);
    // Opens the phone function key, creating it when missing as the capability collection
    // always did, and reads its flags. Its watch starts at the watcher's next look at it.
    void OpenPhoneFuncKey();
    // On the monitor thread, before capabilities that take the flags: the key opened (or
    // created) again when it is missing, watched and read.
    void CreatePhoneFuncKeyIfMissing();

    // The seven values of the "CurrentPhone" key, compared with the snapshot.
    class PhoneReader final : public rovezo::KeyReader {
    public:
        explicit PhoneReader(CCurrentPhone& phone) : m_phone(phone) {}
        void Read(HKEY hKey) override;
        void Take() override;

    private:
        CCurrentPhone& m_phone;
        bool m_bOnline = false;
        unsigned char m_nPort = 0;
        CString m_strModel, m_strSN, m_strDevice;
        bool m_bMTPOnline = false;
        CString m_strMTPModel;
    };

    // The flags, kept for the next change of the phone: their own change sends nothing.
    class FlagsReader final : public rovezo::KeyReader {
    public:
        explicit FlagsReader(rovezo::phone::PhoneFuncFlags& kept) : m_kept(kept) {}
        void Read(HKEY hKey) override { ReadOrganiserFlags(hKey, m_read); }
        void Take() override { m_kept = m_read; }

    private:
        rovezo::phone::PhoneFuncFlags& m_kept;
        rovezo::phone::PhoneFuncFlags m_read;
    };

    rovezo::FollowedKey phoneFuncKey;
    rovezo::FollowedKey currentPhoneKey;
    rovezo::phone::PhoneFuncFlags flags;  // used by the monitor thread alone once it runs
    FlagsReader flagsReader;
    PhoneReader phoneReader;
    rovezo::KeyWatcher watcher;  // last, so that it stops before the rest goes
};
