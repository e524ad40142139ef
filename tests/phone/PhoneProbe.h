// The tests' ways into the current phone: its protected reader, and a connection
// manager stand-in that writes the key and waits until the monitor took the reading.
#pragma once

#include <ROVezo/CurrentPhone.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace phone_test {

// One reading of the "CurrentPhone" key as CollectPhoneInfo gives it.
struct Reading {
    bool online = false;
    int port = 0;
    std::wstring model, sn, device;
    bool mtpOnline = false;
    std::wstring mtpModel;
    bool operator==(const Reading& o) const {
        return online == o.online && port == o.port && model == o.model && sn == o.sn && device == o.device &&
               mtpOnline == o.mtpOnline && mtpModel == o.mtpModel;
    }
};
std::ostream& operator<<(std::ostream& os, const Reading& r);
// For failure messages: other than ASCII as '?'.
std::string Narrow(const std::wstring& text);

// Reads the key now, through the object's own reader.
Reading CollectNow();
// The access rights the object's watched key was opened with; 0 when it has none.
ACCESS_MASK WatchedKeyRights();
// The windows registered now, in list order, copied under the object's lock.
std::vector<HWND> RegisteredWindows();
// The object's snapshot as its accessors report it.
Reading Snapshot();

// Removes every value of the "CurrentPhone" key (its subkeys stay).
void ClearCurrentPhoneValues();
// Replaces the "PhoneFunc" key with one that holds exactly these numbers.
void SetPhoneFunc(const std::map<std::wstring, DWORD>& values);

// Writes "Model" and "Online", then a serial number never used before, and waits until
// the snapshot shows it; false when it did not within the time.
bool ConnectModel(const std::wstring& model, DWORD online = 1);

}  // namespace phone_test
