// The values of the phone function key: each a 32-bit number, 1 when the connected
// phone has the function and 0 when it has not.
#pragma once

namespace conmgr {

const wchar_t* const kPhoneFunctions[] = {
    L"SCHD",           // schedule entries in the organiser
    L"ANNI",           // anniversaries
    L"TODO",           // to-do items
    L"MISCELLANEOUS",  // miscellaneous entries
    L"MEMO",           // memos
    L"CHECKDATE",      // to-do items with a check date
    L"NOMYFOLDER",     // the phone has no My Folder
    L"SETTING",        // the settings function
};

}  // namespace conmgr
