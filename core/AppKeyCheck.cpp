/*
 * Looks for a non-empty registry key on the MFC application object; when the object, the pointer
 * or the text is missing, a debug message is written and false returned.
 */
#include "core/AppKeyCheck.h"

#include <afxwin.h>

namespace rovezo {

bool CheckAppRegistryKey(const wchar_t* pszUser, const wchar_t* pszSubPath) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszRegistryKey && *app->m_pszRegistryKey) return true;
    CString text;
    text.Format(
        L"ROVezo: %s was called before the application set its registry key with SetRegistryKey; "
        L"it uses \"Software\\%s\" for the rest of the process.\n",
        pszUser, pszSubPath);
    OutputDebugStringW(text);
    return false;
}

}  // namespace rovezo
