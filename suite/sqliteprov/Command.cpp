#include "Command.h"

#include <oledberr.h>

#include <new>

#include "ResultCopy.h"
#include "ResultRowset.h"
#include "Rowset.h"
#include "Session.h"

namespace orvsql {

namespace {

// The rowset properties a command takes: each asks for scrolling or bookmarks, which
// its result gives from a whole copy of its rows (see ResultCopy.h) instead of
// reading straight from its statement.
const PropertyDef kCommandProperties[] = {
    {&DBPROPSET_ROWSET, DBPROP_IRowsetLocate, VT_BOOL, true, 0, nullptr, L"IRowsetLocate"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetScroll, VT_BOOL, true, 0, nullptr, L"IRowsetScroll"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetFind, VT_BOOL, true, 0, nullptr, L"IRowsetFind"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetIdentity, VT_BOOL, true, 0, nullptr, L"IRowsetIdentity"},
    {&DBPROPSET_ROWSET, DBPROP_BOOKMARKS, VT_BOOL, true, 0, nullptr, L"Use Bookmarks"},
    {&DBPROPSET_ROWSET, DBPROP_CANSCROLLBACKWARDS, VT_BOOL, true, 0, nullptr, L"Scroll Backwards"},
    {&DBPROPSET_ROWSET, DBPROP_CANFETCHBACKWARDS, VT_BOOL, true, 0, nullptr, L"Fetch Backwards"},
};

// The interface each of those properties stands for, asked for through Execute's riid.
const struct {
    DBPROPID id;
    const IID* iid;
} kCopyInterfaces[] = {
    {DBPROP_IRowsetLocate, &IID_IRowsetLocate},
    {DBPROP_IRowsetScroll, &IID_IRowsetScroll},
    {DBPROP_IRowsetFind, &IID_IRowsetFind},
    {DBPROP_IRowsetIdentity, &IID_IRowsetIdentity},
};

}  // namespace

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv) {
    Command* command = new (std::nothrow) Command(session);
    if (!command) return E_OUTOFMEMORY;
    HRESULT hr = command->QueryInterface(riid, ppv);
    command->Release();
    return hr;
}

Command::Command(Session* session)
    : m_session(session),
      m_sessionRef(session->Identity()),
      m_properties(kCommandProperties, sizeof(kCommandProperties) / sizeof(kCommandProperties[0])) {}

InterfaceTable<Command> Command::Interfaces() {
    // clang-format off
    static const InterfaceEntry<Command> kInterfaces[] = {
        {&IID_IUnknown,               As<Command, ICommandText>,           nullptr, true},
        {&IID_ICommand,               As<Command, ICommandText>,           nullptr, true},
        {&IID_ICommandText,           As<Command, ICommandText>,           nullptr, true},
        {&IID_ICommandProperties,     As<Command, ICommandProperties>,     nullptr, false},
        {&IID_ICommandPrepare,        As<Command, ICommandPrepare>,        nullptr, true},
        {&IID_ICommandWithParameters, As<Command, ICommandWithParameters>, nullptr, true},
        {&IID_IAccessor,              As<Command, IAccessor>,              nullptr, false},
        {&IID_IColumnsInfo,           As<Command, IColumnsInfo>,           nullptr, true},
        {&IID_IConvertType,           As<Command, IConvertType>,           nullptr, false},
        {&IID_ISupportErrorInfo,      As<Command, ISupportErrorInfo>,      nullptr, false},
    };
    // clang-format on
    return TableOf(kInterfaces);
}

MethodEntry Command::Enter() { return MethodEntry(*m_session->Database()); }

HRESULT Command::Cancel() { return DB_E_CANTCANCEL; }

HRESULT Command::Execute(IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected,
                         IUnknown** ppRowset) {
    if (ppRowset) *ppRowset = nullptr;
    if (pcRowsAffected) *pcRowsAffected = DB_COUNTUNAVAILABLE;
    MethodEntry entry = Enter();
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    if (m_text.empty()) return DB_E_NOCOMMAND;
    const bool wantsRowset = ppRowset && !IsEqualIID(riid, IID_NULL);
    const std::vector<DBPROP> copyProperties = wantsRowset ? CopyProperties(riid) : std::vector<DBPROP>();
    const RowsWanted wanted = !wantsRowset             ? RowsWanted::None
                              : copyProperties.empty() ? RowsWanted::Stream
                                                       : RowsWanted::Copy;
    CommandResult result;
    Connection& connection = *m_session->Database();
    HRESULT hr = S_OK;
    if (pParams && pParams->cParamSets) {
        hr = ExecuteWithParameters(*pParams, wanted, result);
    } else if (m_prepareAsked && SUCCEEDED(hr = EnsurePrepared()) && !m_several) {
        // Parameters no set gives are NULL.
        hr = RunPrepared(
            connection, m_prepared, 1,
            [this](size_t) { return HResultFromSqlite(sqlite3_clear_bindings(m_prepared.Get()), nullptr); }, wanted,
            result);
    } else if (SUCCEEDED(hr)) {
        hr = RunCommandText(connection, ToUtf8(m_text.c_str(), static_cast<int>(m_text.size())), wanted, result);
    }
    if (FAILED(hr)) return hr;
    if (pcRowsAffected) *pcRowsAffected = result.affected;
    return OpenResult(result, riid, copyProperties, ppRowset);
}

HRESULT Command::ExecuteWithParameters(const DBPARAMS& params, RowsWanted wanted, CommandResult& result) {
    Accessor* accessor = m_accessors.Find(params.hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    if (!(accessor->flags & DBACCESSOR_PARAMETERDATA)) return DB_E_BADACCESSORTYPE;
    if (!accessor->bindings.empty() && !params.pData) return E_INVALIDARG;
    // The sets lie one accessor's row size apart.
    if (params.cParamSets > 1 && accessor->rowSize == 0) return E_INVALIDARG;
    // Several sets give no rowset: there would be one result for each.
    if (params.cParamSets > 1 && wanted != RowsWanted::None) return DB_E_NOTSUPPORTED;
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    if (m_several) return DB_E_NOTSUPPORTED;
    // The binder holds one pointer, so that running it allocates nothing.
    struct Sets {
        Command* command;
        const Accessor* accessor;
        BYTE* data;
    } sets{this, accessor, static_cast<BYTE*>(params.pData)};
    return RunPrepared(
        *m_session->Database(), m_prepared, params.cParamSets,
        [&sets](size_t k) {
            Command& c = *sets.command;
            return c.m_parameters.Bind(c.m_prepared.Get(), *sets.accessor, sets.data + k * sets.accessor->rowSize,
                                       c.m_scratch);
        },
        wanted, result);
}

HRESULT Command::OpenResult(CommandResult& result, REFIID riid, const std::vector<DBPROP>& copyProperties,
                            IUnknown** ppRowset) {
    const CreatorRef creator{static_cast<ICommandText*>(this), &m_openRowsets};
    if (result.stream)
        return OpenResultRowset(creator, m_session->Database(), std::move(result.stream), riid, ppRowset);
    if (!result.copy) return S_OK;
    std::vector<DBPROP> props = copyProperties;
    DBPROPSET set{props.data(), static_cast<ULONG>(props.size()), DBPROPSET_ROWSET};
    return OpenTableRowset(creator, result.copy, TableKind::PrivateCopy, kResultTable, set.cProperties ? 1 : 0,
                           set.cProperties ? &set : nullptr, riid, ppRowset);
}

HRESULT Command::EnsurePrepared() {
    if (m_prepared) return S_OK;
    return PrepareFirst(*m_session->Database(), ToUtf8(m_text.c_str(), static_cast<int>(m_text.size())), m_prepared,
                        m_several);
}

HRESULT Command::GetDBSession(REFIID riid, IUnknown** ppSession) {
    if (!ppSession) return E_INVALIDARG;
    MethodEntry entry = Enter();
    return m_session->QueryInterface(riid, reinterpret_cast<void**>(ppSession));
}

HRESULT Command::GetCommandText(GUID* pguidDialect, LPOLESTR* ppwszCommand) {
    if (!ppwszCommand) return E_INVALIDARG;
    *ppwszCommand = nullptr;
    MethodEntry entry = Enter();
    if (m_text.empty()) {
        if (pguidDialect) *pguidDialect = GUID_NULL;
        return DB_E_NOCOMMAND;
    }
    size_t bytes = (m_text.size() + 1) * sizeof(wchar_t);
    *ppwszCommand = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*ppwszCommand) return E_OUTOFMEMORY;
    memcpy(*ppwszCommand, m_text.c_str(), bytes);
    if (pguidDialect) {
        HRESULT hr = IsEqualGUID(*pguidDialect, DBGUID_DEFAULT) || IsEqualGUID(*pguidDialect, m_dialect)
                         ? S_OK
                         : DB_S_DIALECTIGNORED;
        *pguidDialect = m_dialect;
        return hr;
    }
    return S_OK;
}

HRESULT Command::SetCommandText(REFGUID rguidDialect, LPCOLESTR pwszCommand) {
    MethodEntry entry = Enter();
    if (RowsetsOpen()) return DB_E_OBJECTOPEN;
    if (!IsEqualGUID(rguidDialect, DBGUID_DEFAULT) && !IsEqualGUID(rguidDialect, DBGUID_SQL))
        return DB_E_DIALECTNOTSUPPORTED;
    m_dialect = rguidDialect;
    m_text = pwszCommand ? pwszCommand : L"";
    // New text is unprepared and its parameters unknown.
    Unprepare();
    m_parameters.Clear();
    return S_OK;
}

HRESULT Command::GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                               DBPROPSET** prgPropertySets) {
    MethodEntry entry = Enter();
    return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
}

HRESULT Command::SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) {
    MethodEntry entry = Enter();
    if (RowsetsOpen()) return DB_E_OBJECTOPEN;
    return m_properties.Set(cPropertySets, rgPropertySets);
}

// The properties the consumer set true, and the one its riid asks for: what the
// copy of the result must offer. None: the result streams.
std::vector<DBPROP> Command::CopyProperties(REFIID riid) const {
    std::vector<DBPROP> props;
    for (const PropertyDef& def : kCommandProperties) {
        bool on = m_properties.Bool(DBPROPSET_ROWSET, def.id);
        for (const auto& c : kCopyInterfaces) on = on || (c.id == def.id && IsEqualIID(riid, *c.iid));
        if (!on) continue;
        DBPROP prop{};
        prop.dwPropertyID = def.id;
        prop.dwOptions = DBPROPOPTIONS_REQUIRED;
        prop.colid = DB_NULLID;
        prop.vValue.vt = VT_BOOL;
        prop.vValue.boolVal = VARIANT_TRUE;
        props.push_back(prop);
    }
    return props;
}

}  // namespace orvsql
