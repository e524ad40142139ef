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
#include "CommandText.h"
#include "ComObject.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"
#include "SharedInterfaces.h"
#include "ValueTransfer.h"

namespace orvsql {

class Session;

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv);

class Command final : public ICommandText,
                      public ICommandProperties,
                      public ICommandPrepare,
                      public ICommandWithParameters,
                      public AccessorImpl<Command>,
                      public ColumnsInfoImpl<Command>,
                      public ConvertTypeImpl<Command>,
                      public SupportErrorInfoImpl<Command> {
public:
    explicit Command(Session* session);

    ORVSQL_COM_OBJECT
    static InterfaceTable<Command> Interfaces();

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

    // What the shared interfaces work on: parameter accessors, and the columns of the
    // prepared statement's result.
    MethodEntry Enter();
    AccessorSet& Accessors() { return m_accessors; }
    AccessorTarget AccessorsBind() const { return {nullptr, false}; }
    HRESULT Columns(ColumnsView& view);
    static const bool kTakesParameters = true;

private:
    ~Command() = default;

    // A rowset of the command is open: its text, parameters, preparation and properties
    // stay as they are until the last one goes.
    bool RowsetsOpen() const noexcept { return m_openRowsets != 0; }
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
    std::vector<StoredCell> m_scratch;
    std::atomic<long> m_openRowsets{0};
};

}  // namespace orvsql
