// The program table of an agent: one program file name per operation slot.
#pragma once

#include <afxstr.h>

#include "ROVezo/Types.h"

class CAgentPrograms {
public:
    // The data kind's programs for the family of the phone connected now; a slot the data
    // kind has no program for stays empty.
    CAgentPrograms(ComnAgentType eType);

    CString m_strLoad;     // Load
    CString m_strWrite;    // Write, Modify
    CString m_strDelete;   // Erase, EraseAll
    CString m_strSend;     // Send
    CString m_strSetRead;  // SetRead
    CString m_strMove;     // both forms of Move
    CString m_strLock;     // both forms of Lock
};
