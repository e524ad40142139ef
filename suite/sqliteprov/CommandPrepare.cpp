// The command's prepared state and what stands on it: parameters, their accessors,
// and the columns of the result before it runs.
#include "Command.h"

#include <oledberr.h>

#include "ColumnsInfo.h"
#include "ResultColumns.h"
#include "Session.h"

namespace orvsql {

HRESULT Command::Prepare(ULONG) {
    if (m_text.empty()) return DB_E_NOCOMMAND;
    Connection::Guard guard(*m_session->Database());
    m_prepared = Statement();
    HRESULT hr = EnsurePrepared();
    m_prepareAsked = SUCCEEDED(hr);
    return hr;
}

HRESULT Command::Unprepare() {
    Connection::Guard guard(*m_session->Database());
    m_prepared = Statement();
    m_prepareAsked = false;
    m_several = false;
    return S_OK;
}

HRESULT Command::GetParameterInfo(DB_UPARAMS* pcParams, DBPARAMINFO** prgParamInfo, OLECHAR** ppNamesBuffer) {
    if (pcParams) *pcParams = 0;
    if (prgParamInfo) *prgParamInfo = nullptr;
    if (ppNamesBuffer) *ppNamesBuffer = nullptr;
    if (!pcParams || !prgParamInfo) return E_INVALIDARG;
    if (m_text.empty()) return DB_E_NOCOMMAND;
    Connection::Guard guard(*m_session->Database());
    // The markers are read from the statement, which is prepared for it when need be.
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return m_parameters.GetInfo(m_prepared.Get(), pcParams, prgParamInfo, ppNamesBuffer);
}

HRESULT Command::MapParameterNames(DB_UPARAMS cParamNames, LPCWSTR rgParamNames[], DB_LPARAMS rgParamOrdinals[]) {
    if (m_text.empty()) return DB_E_NOCOMMAND;
    Connection::Guard guard(*m_session->Database());
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return m_parameters.MapNames(m_prepared.Get(), cParamNames, rgParamNames, rgParamOrdinals);
}

HRESULT Command::SetParameterInfo(DB_UPARAMS cParams, const DB_UPARAMS rgParamOrdinals[],
                                  const DBPARAMBINDINFO rgParamBindInfo[]) {
    return m_parameters.SetInfo(cParams, rgParamOrdinals, rgParamBindInfo);
}

HRESULT Command::AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    return m_accessors.AddRef(hAccessor, pcRefCount);
}

HRESULT Command::CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                                DBLENGTH cbRowSize, HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]) {
    return m_accessors.Create(dwAccessorFlags, cBindings, rgBindings, cbRowSize, nullptr, false, phAccessor, rgStatus);
}

HRESULT Command::GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings,
                             DBBINDING** prgBindings) {
    return m_accessors.GetBindings(hAccessor, pdwAccessorFlags, pcBindings, prgBindings);
}

HRESULT Command::ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    return m_accessors.Release(hAccessor, pcRefCount);
}

HRESULT Command::GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
    if (pcColumns) *pcColumns = 0;
    if (!m_prepareAsked) return DB_E_NOTPREPARED;
    Connection::Guard guard(*m_session->Database());
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return DescribeColumns(ResultSchema(m_prepared.Get()), false, false, pcColumns, prgInfo, ppStringsBuffer);
}

HRESULT Command::MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) {
    if (!m_prepareAsked) return DB_E_NOTPREPARED;
    Connection::Guard guard(*m_session->Database());
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return MapColumnNames(ResultSchema(m_prepared.Get()), false, cColumnIDs, rgColumnIDs, rgColumns);
}

}  // namespace orvsql
