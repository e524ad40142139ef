// The command's prepared state and what stands on it: parameters, their accessors,
// and the columns of the result before it runs.
#include "Command.h"

#include <oledberr.h>

#include "ResultColumns.h"
#include "Session.h"

namespace orvsql {

HRESULT Command::Prepare(ULONG) {
    MethodEntry entry = Enter();
    if (RowsetsOpen()) return DB_E_OBJECTOPEN;
    if (m_text.empty()) return DB_E_NOCOMMAND;
    m_prepared = Statement();
    HRESULT hr = EnsurePrepared();
    m_prepareAsked = SUCCEEDED(hr);
    return hr;
}

HRESULT Command::Unprepare() {
    MethodEntry entry = Enter();
    if (RowsetsOpen()) return DB_E_OBJECTOPEN;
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
    MethodEntry entry = Enter();
    if (m_text.empty()) return DB_E_NOCOMMAND;
    // The markers are read from the statement, which is prepared for it when need be.
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return m_parameters.GetInfo(m_prepared.Get(), pcParams, prgParamInfo, ppNamesBuffer);
}

HRESULT Command::MapParameterNames(DB_UPARAMS cParamNames, LPCWSTR rgParamNames[], DB_LPARAMS rgParamOrdinals[]) {
    MethodEntry entry = Enter();
    if (m_text.empty()) return DB_E_NOCOMMAND;
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    return m_parameters.MapNames(m_prepared.Get(), cParamNames, rgParamNames, rgParamOrdinals);
}

HRESULT Command::SetParameterInfo(DB_UPARAMS cParams, const DB_UPARAMS rgParamOrdinals[],
                                  const DBPARAMBINDINFO rgParamBindInfo[]) {
    MethodEntry entry = Enter();
    if (RowsetsOpen()) return DB_E_OBJECTOPEN;
    return m_parameters.SetInfo(cParams, rgParamOrdinals, rgParamBindInfo);
}

HRESULT Command::Columns(ColumnsView& view) {
    if (!m_prepareAsked) return DB_E_NOTPREPARED;
    HRESULT hr = EnsurePrepared();
    if (FAILED(hr)) return hr;
    view.worked = ResultSchema(m_prepared.Get());
    view.schema = &view.worked;
    return S_OK;
}

}  // namespace orvsql
