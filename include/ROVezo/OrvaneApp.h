// The base class of the suite's application objects and the library's start and end.
#pragma once

#include <afxwin.h>
#include "Export.h"
#include "Types.h"

class ROVEZO_API COrvaneApp : public CWinApp {
    DECLARE_DYNCREATE(COrvaneApp)
public:
    OrvaneType GetActiveType() const { return m_eActiveType; }
    void SetActiveType(OrvaneType eType) { m_eActiveType = eType; }

    // Common controls, OLE, the control container, then the program's folder as the
    // current directory. FALSE, after the message "Cannot initialize OLE.", when OLE fails.
    // When the program's path cannot be had, the current directory stays as it was.
    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    COrvaneApp();
    ~COrvaneApp() override;

    OrvaneType m_eActiveType;

    DECLARE_MESSAGE_MAP()
};

// Applications may call these at their start and end; both do nothing.
ROVEZO_API void InitROVezo();
ROVEZO_API void ExitROVezo();
