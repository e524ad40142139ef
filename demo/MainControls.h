// The controls of the demo's top-level window, made in their tab order, and their
// layout, which follows the window's size and the screen's dots per inch.
#pragma once

#include "DatabaseReport.h"
#include "UiFont.h"

#include <ROVezo/ROVezo.h>

#include <vector>

namespace demo {

class CMainControls {
public:
    // The controls as children of the window; false when one cannot be made.
    bool Create(HWND hParent);
    // Places every control in the parent's client area.
    void Layout();

    // bOnline false: the panel says so and the other fields are empty.
    void ShowPhone(bool bOnline, const CurrentPhoneInfo& info);
    void ShowDevices(const Rows& rows);
    void ShowRows(ViewKind eKind, const Rows& rows);
    void AddMessage(const CString& strLine);
    void SetProgress(unsigned nDone, unsigned nAll);
    void SetStatus(const CString& strText);
    // Each command button enabled when the phone is online and supports it.
    void EnableCommands(bool bOnline);
    // Shows the table of the selected tab.
    void ShowSelectedTab();

private:
    HWND Child(const wchar_t* pszClass, const wchar_t* pszText, DWORD dwStyle, int nId = 0, DWORD dwExStyle = 0);
    int Scaled(int nPixels) const { return MulDiv(nPixels, m_nDpi, 96); }

    HWND m_hParent = nullptr;
    int m_nDpi = 96;
    int m_nLine = 20;  // the height of a line of text in the font, with some room
    CUiFont m_font;

    struct Field {
        HWND label;
        HWND value;
    };
    HWND m_hPhoneBox = nullptr;
    std::vector<Field> m_fields;
    HWND m_hDevicesLabel = nullptr, m_hDevices = nullptr;
    std::vector<HWND> m_commands;
    HWND m_hProgress = nullptr;
    HWND m_hTabs = nullptr;
    std::vector<HWND> m_tables;
    HWND m_hLogLabel = nullptr, m_hLog = nullptr;
    HWND m_hStatus = nullptr;
};

}  // namespace demo
