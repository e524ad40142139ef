// The demo's window: registered for both change messages of the library, it tells what
// each message carried and what the phone supports, loads the phone's data through the
// agent programs when a new phone comes online and follows their progress. As a
// top-level window it also shows the phone, its capabilities and the devices.
#pragma once

#include <ROVezo/ROVezo.h>

#include <vector>

namespace demo {

class CDemoWindow : public CWnd {
public:
    CDemoWindow();

    // Message-only for the console mode, or a visible top-level window.
    BOOL Create(bool bTopLevel);

    // How many agent runs failed so far.
    int FailedLoads() const { return m_nFailedLoads; }

protected:
    LRESULT OnPhoneChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnAgentProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadPhoneData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Runs the load agent of one data kind for both memories.
    void LoadThroughAgent(ComnAgentType eType, const wchar_t* pszWhat);
    std::vector<CString> ScreenLines() const;

    bool m_bTopLevel = false;
    CString m_strLoadedPhone;  // model and serial number of the phone whose data was loaded
    int m_nFailedLoads = 0;
};

}  // namespace demo
