// The control identifiers of the demo's main window; the window tests find the controls
// by them.
#pragma once

namespace demo {

enum ControlId : int {
    // The connected phone's panel: one value text each.
    kIdModel = 1001,
    kIdSerialNumber,
    kIdDevice,
    kIdPort,
    kIdFamily,
    kIdSupports,

    kIdDevices = 1010,  // list view: port, model, serial number
    kIdTabs,            // one tab per table view
    kIdMessageLog,      // list view of the registered messages as they arrive
    kIdProgress,
    kIdStatus,

    kIdFirstTable = 1020,  // the list view of a table view: kIdFirstTable + its ViewKind

    // The agent command buttons.
    kIdLoadPhonebook = 1040,
    kIdLoadOrganiser,
    kIdLoadSms,
    kIdSendSms,
    kIdLoadProfiles,
};

}  // namespace demo
