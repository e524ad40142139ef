#include "CommandParameters.h"

#include <oledberr.h>

#include <cstring>
#include <string>

#include "ColumnTypes.h"
#include "ComSupport.h"
#include "Database.h"
#include "ErrorsResult.h"

namespace orvsql {

namespace {

struct TypeName {
    const wchar_t* name;
    DBTYPE type;
};

// The standard OLE DB type names a consumer may give in DBPARAMBINDINFO.
// clang-format off
const TypeName kTypeNames[] = {
    {L"DBTYPE_I1", DBTYPE_I1},          {L"DBTYPE_I2", DBTYPE_I2},         {L"DBTYPE_I4", DBTYPE_I4},
    {L"DBTYPE_I8", DBTYPE_I8},          {L"DBTYPE_UI1", DBTYPE_UI1},       {L"DBTYPE_UI2", DBTYPE_UI2},
    {L"DBTYPE_UI4", DBTYPE_UI4},        {L"DBTYPE_UI8", DBTYPE_UI8},       {L"DBTYPE_R4", DBTYPE_R4},
    {L"DBTYPE_R8", DBTYPE_R8},          {L"DBTYPE_BOOL", DBTYPE_BOOL},     {L"DBTYPE_DATE", DBTYPE_DATE},
    {L"DBTYPE_CHAR", DBTYPE_WSTR},      {L"DBTYPE_VARCHAR", DBTYPE_WSTR},  {L"DBTYPE_LONGVARCHAR", DBTYPE_WSTR},
    {L"DBTYPE_WCHAR", DBTYPE_WSTR},     {L"DBTYPE_WVARCHAR", DBTYPE_WSTR}, {L"DBTYPE_WLONGVARCHAR", DBTYPE_WSTR},
    {L"DBTYPE_BINARY", DBTYPE_BYTES},   {L"DBTYPE_VARBINARY", DBTYPE_BYTES},
    {L"DBTYPE_LONGVARBINARY", DBTYPE_BYTES},
};
// clang-format on

const DBLENGTH kUnbounded = ~static_cast<DBLENGTH>(0);

}  // namespace

const CommandParameters::Declared* CommandParameters::Find(DB_UPARAMS ordinal) const {
    for (const Declared& d : m_types)
        if (d.ordinal == ordinal) return &d;
    return nullptr;
}

HRESULT CommandParameters::GetInfo(sqlite3_stmt* stmt, DB_UPARAMS* pcParams, DBPARAMINFO** prgParamInfo,
                                   OLECHAR** ppNamesBuffer) const {
    if (!pcParams || !prgParamInfo) return E_INVALIDARG;
    *pcParams = 0;
    *prgParamInfo = nullptr;
    if (ppNamesBuffer) *ppNamesBuffer = nullptr;
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count == 0) return S_OK;
    std::vector<std::wstring> names(static_cast<size_t>(count));
    size_t chars = 0;
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i + 1);
        names[i] = name ? FromUtf8(name) : std::wstring();
        if (name) chars += names[i].size() + 1;
    }
    TaskArray<DBPARAMINFO> info(static_cast<size_t>(count));
    TaskArray<OLECHAR> buffer(ppNamesBuffer ? chars : 0);
    if (info.Failed() || buffer.Failed()) return E_OUTOFMEMORY;
    OLECHAR* next = buffer.Get();
    for (int i = 0; i < count; ++i) {
        DBPARAMINFO& p = info[i];
        ZeroMemory(&p, sizeof(p));
        const Declared* declared = Find(static_cast<DB_UPARAMS>(i + 1));
        p.dwFlags = DBPARAMFLAGS_ISINPUT | DBPARAMFLAGS_ISNULLABLE;
        p.iOrdinal = static_cast<DBORDINAL>(i + 1);
        p.wType = declared ? declared->type : static_cast<DBTYPE>(DBTYPE_WSTR);
        p.ulParamSize = declared ? declared->size : kUnbounded;
        p.bPrecision = 0xFF;
        p.bScale = 0xFF;
        if (next && !names[i].empty()) {
            wcscpy(next, names[i].c_str());
            p.pwszName = next;
            next += names[i].size() + 1;
        }
    }
    *pcParams = static_cast<DB_UPARAMS>(count);
    *prgParamInfo = info.Detach();
    if (ppNamesBuffer) *ppNamesBuffer = buffer.Detach();
    return S_OK;
}

HRESULT CommandParameters::MapNames(sqlite3_stmt* stmt, DB_UPARAMS cParamNames, const OLECHAR* rgParamNames[],
                                    DB_LPARAMS rgParamOrdinals[]) const {
    if (cParamNames && (!rgParamNames || !rgParamOrdinals)) return E_INVALIDARG;
    size_t failed = 0;
    for (DB_UPARAMS i = 0; i < cParamNames; ++i) {
        int index = rgParamNames[i] ? sqlite3_bind_parameter_index(stmt, ToUtf8(rgParamNames[i]).c_str()) : 0;
        rgParamOrdinals[i] = index;
        if (index == 0) ++failed;
    }
    return ErrorsResult(failed, cParamNames);
}

HRESULT CommandParameters::SetInfo(DB_UPARAMS cParams, const DB_UPARAMS rgParamOrdinals[],
                                   const DBPARAMBINDINFO rgParamBindInfo[]) {
    if (cParams == 0) {
        Clear();
        return S_OK;
    }
    if (!rgParamOrdinals) return E_INVALIDARG;
    std::vector<Declared> types = m_types;
    for (DB_UPARAMS i = 0; i < cParams; ++i) {
        if (rgParamOrdinals[i] == 0) return E_INVALIDARG;
        for (auto it = types.begin(); it != types.end();)
            it = it->ordinal == rgParamOrdinals[i] ? types.erase(it) : it + 1;
        if (!rgParamBindInfo) continue;
        const DBPARAMBINDINFO& b = rgParamBindInfo[i];
        if (!b.pwszDataSourceType) return E_INVALIDARG;
        if (b.dwFlags & DBPARAMFLAGS_ISOUTPUT) return DB_E_NOTSUPPORTED;
        Declared declared{rgParamOrdinals[i], DBTYPE_EMPTY, b.ulParamSize};
        for (const TypeName& t : kTypeNames)
            if (_wcsicmp(t.name, b.pwszDataSourceType) == 0) declared.type = t.type;
        if (declared.type == DBTYPE_EMPTY) {
            if (_wcsnicmp(b.pwszDataSourceType, L"DBTYPE_", 7) == 0) return DB_E_BADTYPENAME;
            declared.type = ColumnTypeFromDeclared(ToUtf8(b.pwszDataSourceType).c_str()).type;
        }
        types.push_back(declared);
    }
    m_types = std::move(types);
    return S_OK;
}

HRESULT CommandParameters::Bind(sqlite3_stmt* stmt, const Accessor& accessor, BYTE* data,
                                std::vector<StoredCell>& scratch) const {
    sqlite3_clear_bindings(stmt);
    const size_t n = accessor.bindings.size();
    if (scratch.size() < n) scratch.resize(n);
    const DB_UPARAMS count = static_cast<DB_UPARAMS>(sqlite3_bind_parameter_count(stmt));
    bool failed = false;
    for (size_t i = 0; i < n; ++i) {
        const DBBINDING& b = accessor.bindings[i];
        DBSTATUS status = DBSTATUS_E_BADACCESSOR;
        Cell cell;
        if (b.iOrdinal <= count) {
            const Declared* declared = Find(b.iOrdinal);
            status = TakeCell(b, data, declared ? declared->type : static_cast<DBTYPE>(DBTYPE_WSTR), scratch[i], cell);
        }
        if (status == DBSTATUS_S_OK || status == DBSTATUS_S_ISNULL) {
            BindCell(stmt, static_cast<int>(b.iOrdinal), cell);
            continue;
        }
        // A default or ignored value leaves the parameter NULL.
        if (status == DBSTATUS_S_DEFAULT || status == DBSTATUS_S_IGNORE) continue;
        failed = true;
        if (b.dwPart & DBPART_STATUS) memcpy(data + b.obStatus, &status, sizeof(status));
    }
    return failed ? DB_E_ERRORSOCCURRED : S_OK;
}

}  // namespace orvsql
