/*
 * Exports the registry key of the calling process's application object, or null.
 */
#include <afxwin.h>

extern "C" __declspec(dllexport) const wchar_t* ProbeRegistryKey() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszRegistryKey : nullptr;
}
