// The demo's window: registered for both change messages of the library, it tells what
// each message carried and what the phone supports, loads the phone's data through the
// agent programs when a new phone comes online and follows their progress. As a
// top-level window it shows the phone, the devices and the databases' tables, and offers
// the agent operations the phone supports.
#pragma once

#include "AgentRun.h"
#include "MainControls.h"

#include <ROVezo/ROVezo.h>

#include <deque>
#include <memory>

namespace demo {

class CDemoWindow : public CWnd {
public:
    CDemoWindow();

    // Message-only for the console mode, or a visible top-level window. strCommonFolder:
    // where the databases lie, for the tables it shows.
    BOOL Create(bool bTopLevel, const CString& strCommonFolder);

    // How many agent runs failed so far.
    int FailedLoads() const { return m_nFailedLoads; }
    // What the last failed run was and why.
    const CString& LastFailure() const { return m_strLastFailure; }
    // Whether an agent runs or waits to run.
    bool Busy() const { return m_run.Running() || !m_pending.empty(); }
    // Top-level: the status line, e.g. what went wrong, naming the file and the reason.
    void ShowStatus(const CString& strText);
    // Top-level: shows every table as the databases hold it now.
    void ShowTables();

    // The agent command buttons.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    LRESULT OnPhoneChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnAgentProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadPhoneData(WPARAM wParam, LPARAM lParam);
    LRESULT OnAgentDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Starts the next waiting agent run, if none runs.
    void StartNext();
    void ShowRows(ViewKind eKind);
    void Failed(const AgentCommand& command, const CString& strWhy);

    std::unique_ptr<CMainControls> m_controls;  // only in the top-level window
    CString m_strCommonFolder;
    CString m_strLoadedPhone;   // model and serial number of the phone whose data was loaded
    CString m_strAgentProgram;  // the program of the run going, from its start report
    std::deque<const AgentCommand*> m_pending;
    CAgentRun m_run;
    int m_nFailedLoads = 0;
    CString m_strLastFailure;
};

}  // namespace demo
