// A command that runs SQL text in SQLite's dialect as the consumer gives it, with
// "?" parameters bound through a parameter accessor, one or several parameter sets
// per Execute. Its rowset is read-only.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <string>
#include <vector>

#include "AccessorSet.h"
#include "CommandParameters.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"
#include "CommandText.h"
#include "ValueTransfer.h"

namespace orvsql {

class Session;

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv);

class Command final : public ICommandText,
                      public ICommandProperties,
                      public ICommandPrepare,
                      public ICommandWithParameters,
                      public IAccessor,
                      public IColumnsInfo {
public:
    explicit Command(Session* session);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ORVSQL_IUNKNOWN_REFCOUNT

    // ICommand, ICommandText
    HRESULT STDMETHODCALLTYPE Cancel() override;
    HRESULT STDMETHODCALLTYPE Execute(IUnknown* pUnkOuter, REFIID riid, DBPARAMS* pParams, DBROWCOUNT* pcRowsAffected,
                                      IUnknown** ppRowset) override;
    HRESULT STDMETHODCALLTYPE GetDBSession(REFIID riid, IUnknown** ppSession) override;
    HRESULT STDMETHODCALLTYPE GetCommandText(GUID* pguidDialect, LPOLESTR* ppwszCommand) override;
    HRESULT STDMETHODCALLTYPE SetCommandText(REFGUID rguidDialect, LPCOLESTR pwszCommand) override;

    // ICommandProperties
    HRESULT STDMETHODCALLTYPE GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override;
    HRESULT STDMETHODCALLTYPE SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override;

    // ICommandPrepare
    HRESULT STDMETHODCALLTYPE Prepare(ULONG cExpectedRuns) override;
    HRESULT STDMETHODCALLTYPE Unprepare() override;

    // ICommandWithParameters
    HRESULT STDMETHODCALLTYPE GetParameterInfo(DB_UPARAMS* pcParams, DBPARAMINFO** prgParamInfo,
                                               OLECHAR** ppNamesBuffer) override;
    HRESULT STDMETHODCALLTYPE MapParameterNames(DB_UPARAMS cParamNames, LPCWSTR rgParamNames[],
                                                DB_LPARAMS rgParamOrdinals[]) override;
    HRESULT STDMETHODCALLTYPE SetParameterInfo(DB_UPARAMS cParams, const DB_UPARAMS rgParamOrdinals[],
                                               const DBPARAMBINDINFO rgParamBindInfo[]) override;

    // IAccessor: parameter accessors only
    HRESULT STDMETHODCALLTYPE AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;
    HRESULT STDMETHODCALLTYPE CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings,
                                             const DBBINDING rgBindings[], DBLENGTH cbRowSize, HACCESSOR* phAccessor,
                                             DBBINDSTATUS rgStatus[]) override;
    HRESULT STDMETHODCALLTYPE GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags,
                                          DBCOUNTITEM* pcBindings, DBBINDING** prgBindings) override;
    HRESULT STDMETHODCALLTYPE ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;

    // IColumnsInfo: the prepared statement's columns
    HRESULT STDMETHODCALLTYPE GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo,
                                            OLECHAR** ppStringsBuffer) override;
    HRESULT STDMETHODCALLTYPE MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                                           DBORDINAL rgColumns[]) override;

private:
    ~Command() = default;

    std::vector<DBPROP> CopyProperties(REFIID riid) const;
    // The text's first statement prepared, again when a rowset took it away.
    HRESULT EnsurePrepared();
    HRESULT ExecuteWithParameters(const DBPARAMS& params, RowsWanted wanted, CommandResult& result);
    HRESULT OpenResult(CommandResult& result, REFIID riid, const std::vector<DBPROP>& copyProperties,
                       IUnknown** ppRowset);

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    Session* m_session;
    ComPtr<IUnknown> m_sessionRef;
    PropertyStore m_properties;
    std::wstring m_text;
    GUID m_dialect = DBGUID_DEFAULT;
    bool m_prepareAsked = false;  // ICommandPrepare::Prepare was called and not undone
    Statement m_prepared;
    bool m_several = false;  // the prepared text holds more statements after its first
    CommandParameters m_parameters;
    AccessorSet m_accessors;
    Converter m_converter;
    std::vector<StoredCell> m_scratch;
};

}  // namespace orvsql
