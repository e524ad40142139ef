// A command's parameters, the "?" markers of its statement (and SQLite's named forms
// ":name", "@name", "$name", "?NNN"): what ICommandWithParameters tells and is told of
// them, and the binding of one parameter set from the consumer's buffer. SQLite gives
// a parameter no type: one the consumer has not set reports DBTYPE_WSTR, and any bound
// type is taken as it comes.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <sqlite3.h>

#include <vector>

#include "AccessorSet.h"
#include "ValueTransfer.h"

namespace orvsql {

class CommandParameters {
public:
    // GetParameterInfo over the prepared statement.
    HRESULT GetInfo(sqlite3_stmt* stmt, DB_UPARAMS* pcParams, DBPARAMINFO** prgParamInfo,
                    OLECHAR** ppNamesBuffer) const;
    HRESULT MapNames(sqlite3_stmt* stmt, DB_UPARAMS cParamNames, const OLECHAR* rgParamNames[],
                     DB_LPARAMS rgParamOrdinals[]) const;
    // SetParameterInfo: types by their OLE DB names ("DBTYPE_I4") or by SQL type names.
    HRESULT SetInfo(DB_UPARAMS cParams, const DB_UPARAMS rgParamOrdinals[], const DBPARAMBINDINFO rgParamBindInfo[]);
    void Clear() { m_types.clear(); }

    // Binds one parameter set; a value that cannot be taken gets its error status in
    // the buffer and the call fails with DB_E_ERRORSOCCURRED. Parameters no binding
    // names are NULL.
    HRESULT Bind(sqlite3_stmt* stmt, const Accessor& accessor, BYTE* data, std::vector<StoredCell>& scratch) const;

private:
    struct Declared {
        DB_UPARAMS ordinal;
        DBTYPE type;
        DBLENGTH size;
    };
    const Declared* Find(DB_UPARAMS ordinal) const;

    std::vector<Declared> m_types;
};

}  // namespace orvsql
