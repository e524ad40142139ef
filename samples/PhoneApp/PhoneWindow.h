// The sample's window: registered with both monitors, it waits for a phone to come
// online, loads its phonebook through the agent, prints the names read back from the
// database and ends the message loop.
#pragma once

#include <ROVezo/ROVezo.h>

namespace phoneapp {

class CPhoneWindow : public CWnd {
public:
    // A message-only window registered with both monitors; FALSE when it cannot be made.
    BOOL Create(UINT nWaitMs);

protected:
    LRESULT OnPhoneChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadPhonebook(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    int m_nExitCode = 0;
};

}  // namespace phoneapp
