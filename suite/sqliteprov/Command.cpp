#include "Command.h"

#include <oledberr.h>

#include <new>
#include <string>
#include <vector>

#include "CommandText.h"
#include "ComSupport.h"
#include "PropertyStore.h"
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

// A command's rowset is read-only.
class Command final : public ICommandText, public ICommandProperties {
public:
    explicit Command(Session* session)
        : m_session(session), m_sessionRef(session->Identity()), m_properties(kCommandProperties, sizeof(kCommandProperties) / sizeof(kCommandProperties[0])) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICommand) || IsEqualIID(riid, IID_ICommandText))
            *ppv = static_cast<ICommandText*>(this);
        else if (IsEqualIID(riid, IID_ICommandProperties)) *ppv = static_cast<ICommandProperties*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORVSQL_IUNKNOWN_REFCOUNT

    HRESULT STDMETHODCALLTYPE Cancel() override { return DB_E_CANTCANCEL; }

    HRESULT STDMETHODCALLTYPE Execute(IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected,
                                      IUnknown** ppRowset) override {
        if (ppRowset) *ppRowset = nullptr;
        if (pcRowsAffected) *pcRowsAffected = DB_COUNTUNAVAILABLE;
        if (pUnkOuter) return DB_E_NOAGGREGATION;
        if (m_text.empty()) return DB_E_NOCOMMAND;
        if (pParams && pParams->cParamSets) return DB_E_PARAMUNAVAILABLE;
        bool wantsRowset = ppRowset && !IsEqualIID(riid, IID_NULL);

        std::vector<DBPROP> copyProperties = CopyProperties(riid);
        const RowsWanted wanted = !wantsRowset ? RowsWanted::None
                                  : copyProperties.empty() ? RowsWanted::Stream : RowsWanted::Copy;
        const ConnectionPtr& connection = m_session->Database();
        Connection::Guard guard(*connection);
        CommandResult result;
        HRESULT hr = RunCommandText(*connection, ToUtf8(m_text.c_str(), static_cast<int>(m_text.size())), wanted, result);
        if (FAILED(hr)) return hr;
        if (pcRowsAffected) *pcRowsAffected = result.affected;
        if (result.stream)
            return OpenResultRowset(static_cast<ICommandText*>(this), connection, std::move(result.stream), riid, ppRowset);
        if (!result.copy) return S_OK;
        DBPROPSET set{copyProperties.data(), static_cast<ULONG>(copyProperties.size()), DBPROPSET_ROWSET};
        return OpenTableRowset(m_session, result.copy, kResultTable, set.cProperties ? 1 : 0, set.cProperties ? &set : nullptr,
                               riid, ppRowset);
    }

    HRESULT STDMETHODCALLTYPE GetDBSession(REFIID riid, IUnknown** ppSession) override {
        if (!ppSession) return E_INVALIDARG;
        return m_session->QueryInterface(riid, reinterpret_cast<void**>(ppSession));
    }

    HRESULT STDMETHODCALLTYPE GetCommandText(GUID* pguidDialect, LPOLESTR* ppwszCommand) override {
        if (!ppwszCommand) return E_INVALIDARG;
        *ppwszCommand = nullptr;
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
                             ? S_OK : DB_S_DIALECTIGNORED;
            *pguidDialect = m_dialect;
            return hr;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetCommandText(REFGUID rguidDialect, LPCOLESTR pwszCommand) override {
        if (!IsEqualGUID(rguidDialect, DBGUID_DEFAULT) && !IsEqualGUID(rguidDialect, DBGUID_SQL))
            return DB_E_DIALECTNOTSUPPORTED;
        m_dialect = rguidDialect;
        m_text = pwszCommand ? pwszCommand : L"";
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override {
        return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
    }
    HRESULT STDMETHODCALLTYPE SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override {
        return m_properties.Set(cPropertySets, rgPropertySets);
    }

private:
    ~Command() = default;

    // The properties the consumer set true, and the one its riid asks for: what the
    // copy of the result must offer. None: the result streams.
    std::vector<DBPROP> CopyProperties(REFIID riid) const {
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

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    Session* m_session;
    ComPtr<IUnknown> m_sessionRef;
    PropertyStore m_properties;
    std::wstring m_text;
    GUID m_dialect = DBGUID_DEFAULT;
};

}  // namespace

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv) {
    Command* command = new (std::nothrow) Command(session);
    if (!command) return E_OUTOFMEMORY;
    HRESULT hr = command->QueryInterface(riid, ppv);
    command->Release();
    return hr;
}

}  // namespace orvsql
