/*
 * Provides reference counting and table-driven command dispatch for classes that handle messages.
 * A command goes from OnCmdMsg to AfxFindMessageEntry, which walks the maps from the object's own
 * class towards its bases, and the matching entry's handler is then called on the object.
 */
#include "afxwin.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() : m_dwRef(1) {}
CCmdTarget::~CCmdTarget() = default;

DWORD CCmdTarget::InternalAddRef() { return static_cast<DWORD>(InterlockedIncrement(&m_dwRef)); }

DWORD CCmdTarget::InternalRelease() {
    // The count is kept in a local because OnFinalRelease may already have deleted this object
    // when the value is returned.
    LONG left = InterlockedDecrement(&m_dwRef);
    if (left == 0) OnFinalRelease();
    return static_cast<DWORD>(left);
}

void CCmdTarget::OnFinalRelease() { delete this; }

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    // Holds only the end marker, and the map has no base function, so every search that reaches
    // this class stops here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
    // The first match wins, so an entry in a derived class hides the same entry in its base.
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            // For entries marked 0xC000, nSig holds the address of a variable with the message
            // number, read at each lookup because it is assigned at run time.
            UINT message = e->nMessage == 0xC000 ? *reinterpret_cast<const UINT*>(e->nSig) : e->nMessage;
            if (e->nMessage == 0xC000 && message == 0) continue;  // not registered yet
            if (message == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!e) return FALSE;
    union {
        AFX_PMSG generic;
        void (CCmdTarget::*handler)();
    } u;
    // The union turns the generic member pointer back into one on CCmdTarget taking no arguments,
    // the form in which it is called.
    u.generic = e->pfn;
    (this->*u.handler)();
    return TRUE;
}
