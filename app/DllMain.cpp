// The library's entry point: it joins the framework as an extension library.
#include <afxdllx.h>

namespace {
AFX_EXTENSION_MODULE g_extensionModule = {FALSE, nullptr, nullptr, nullptr};
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        if (!AfxInitExtensionModule(g_extensionModule, hInstance)) return FALSE;
        new CDynLinkLibrary(g_extensionModule);  // owned by the framework's chain
        return TRUE;
    case DLL_PROCESS_DETACH: AfxTermExtensionModule(g_extensionModule); return TRUE;
    default: return TRUE;
    }
}
