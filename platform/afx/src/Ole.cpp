#include "afxdisp.h"

namespace {
thread_local bool t_oleInitialized = false;
bool g_controlContainer = false;
}  // namespace

BOOL AfxOleInit() {
    if (t_oleInitialized) return TRUE;
    if (FAILED(OleInitialize(nullptr))) return FALSE;
    t_oleInitialized = true;
    return TRUE;
}

void AfxOleTerm(BOOL) {
    if (!t_oleInitialized) return;
    t_oleInitialized = false;
    OleUninitialize();
}

void AfxEnableControlContainer() { g_controlContainer = true; }
BOOL AfxControlContainerEnabled() { return g_controlContainer; }
