#include "PhoneData.h"

//! [includes]
#include <ROVezo/ROVezo.h>
#include <OrvaneSQLite/ProviderIds.h>  // CLSID_OrvaneSQLite: not in the umbrella header
#include <VIRev.h>                     // GetCommonPath() and operator^
//! [includes]

namespace phoneapp {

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

//! [read]
std::vector<CString> PhonebookNames() {
    const CString file = GetCommonPath() ^ CString(L"Data") ^ CString(L"Pim.db");
    if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return {};  // opening would create it

    DBPROP property{};
    property.dwPropertyID = DBPROP_INIT_DATASOURCE;
    property.vValue.vt = VT_BSTR;
    property.vValue.bstrVal = SysAllocString(file);
    DBPROPSET set{&property, 1, DBPROPSET_DBINIT};
    CDataSource source;
    CSession session;
    PimMdb::CPhonebook table;
    std::vector<CString> names;
    if (SUCCEEDED(source.Open(CLSID_OrvaneSQLite, &set, 1)) && SUCCEEDED(session.Open(source)) &&
        SUCCEEDED(table.Open(session, L"Phonebook")))
        for (HRESULT hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext())
            if (table.m_dwColumn3Status == DBSTATUS_S_OK) names.push_back(table.m_szColumn3);  // column 3: the name
    VariantClear(&property.vValue);
    return names;
}
//! [read]

}  // namespace phoneapp
