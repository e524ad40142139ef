// Example of the reference: loading the phonebook from the phone through its agent.
#include <ROVezo/ROVezo.h>

namespace examples {

//! [load]
bool LoadPhonebook(CWnd* pWindow) {
    // The agent works on the application's phone and databases only when it knows the key.
    SetEnvironmentVariableW(L"ROVEZO_REGISTRY_KEY", AfxGetApp()->m_pszRegistryKey);
    // The program follows the family of the phone connected now, e.g. PBLoadObex.exe.
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);
    // Blocks until the agent ends; messages sent to this thread's windows are handled.
    return agent.Load(pWindow, MOBILE_ALL);
}
//! [load]

}  // namespace examples
