// The base class of the suite's application objects and the library's start and end.
#pragma once

#include <afxwin.h>
#include "Export.h"
#include "Types.h"

// Derive the application object from it, define it as a global, set the registry key in
// InitInstance before calling COrvaneApp::InitInstance, and link ROVezo::afxmain.
class ROVEZO_API COrvaneApp : public CWinApp {
    DECLARE_DYNCREATE(COrvaneApp)
public:
    // The application kind now active; the library gives its values no meaning.
    OrvaneType GetActiveType() const { return m_eActiveType; }
    void SetActiveType(OrvaneType eType) { m_eActiveType = eType; }

    // Common controls, OLE, the control container, then the program's folder as the
    // current directory. FALSE, after the message "Cannot initialize OLE.", when OLE fails.
    // When the program's path cannot be had, the current directory stays as it was.
    BOOL InitInstance() override;
    // Stops the monitor threads of the current phone and the device monitor, where they
    // can still end by themselves (at the library's unload they cannot), then the base's.
    int ExitInstance() override;

protected:
    COrvaneApp();
    ~COrvaneApp() override;

    OrvaneType m_eActiveType;  // what GetActiveType returns; 0 at the start

    DECLARE_MESSAGE_MAP()
};

// Applications may call these at their start and end. InitROVezo does nothing;
// ExitROVezo stops the monitor threads as ExitInstance does: the current phone and the
// device list keep their last state from then on.
ROVEZO_API void InitROVezo();
ROVEZO_API void ExitROVezo();
