// The launcher of the suite's agent programs for one data kind: which program serves each
// operation on the connected phone's model family, and the operations that run it.
//
// What an application provides before it runs an agent: its registry key (SetRegistryKey),
// the suite's common folder as the value "CommonPath" of "Software\<registry key>" (the
// installer writes it; without it the folder of VIRev.dll is used), and its registry key
// in the environment variable ROVEZO_REGISTRY_KEY, which the agents inherit. An agent
// started without that variable refuses with exit code 3, so the operation returns false.
// The programs are "<common folder>\Util\<stem><family code>.exe"; the databases they
// fill lie in "<common folder>\Data".
#pragma once

#include <afxwin.h>

#include "Export.h"
#include "Types.h"

class CAgentPrograms;

// One data kind's launcher; operations run on the caller's thread and block until the
// agent ends.
class ROVEZO_API CComnAgent {
public:
    // The programs of the data kind for the family of the phone connected now; a later
    // change of phone does not change them. The name is not read.
    CComnAgent(const wchar_t* pszName, ComnAgentType eType);
    // Copies own their program table, like assignment.
    CComnAgent(const CComnAgent& other);
    ~CComnAgent();
    CComnAgent& operator=(const CComnAgent& other);

    // Each runs the operation's agent program with the window to report to and waits for
    // it; true when the program ran and succeeded. A null window passes window 0. After
    // false, GetLastError() is ERROR_SUCCESS when the program ran and failed (its reports
    // say why), otherwise why it could not run (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
    // when "<common folder>\Util" lacks it, ERROR_TIMEOUT), also written as a debug trace.
    bool Load(CWnd* pWnd, MobileStorage eMemory);
    bool Write(CWnd* pWnd);
    bool Modify(CWnd* pWnd);
    bool Erase(CWnd* pWnd);
    bool EraseAll(CWnd* pWnd, OrvaneType eType);
    bool Send(CWnd* pWnd);
    // Passes window 0 whatever window is given.
    bool SetRead(CWnd* pWnd);
    bool Move(CWnd* pWnd, Storage eTarget, MobileStorage eMemory);
    bool Move(CWnd* pWnd, OrvaneType eType);
    // Waits without a time limit.
    bool Lock(CWnd* pWnd);
    // Waits at most 5 seconds. False, starting nothing, for a password with a blank, a tab,
    // a double quote or a null: it could not reach the program whole.
    bool Lock(CWnd* pWnd, CString strPassword);

protected:
    // "<common folder>\Util\<program> /WND:<window in hex> /OP:<operation>"
    CString GetCommandLineW(const CString& strProgram, HWND hWnd, CString strOperation);

private:
    bool Run(const CString& strProgram, CWnd* pWnd, const CString& strOperation, unsigned long nTimeoutMs = 0);

    CAgentPrograms* m_pPrograms;
    static bool m_fRunning;
};
