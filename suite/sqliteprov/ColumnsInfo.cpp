#include "ColumnsInfo.h"

#include <oledberr.h>
#include <msdaguid.h>

#include "ColumnTypes.h"
#include "ComSupport.h"
#include "ConversionLibrary.h"
#include "NumberConversion.h"
#include "ValueTransfer.h"

namespace orvsql {

namespace {

// Digits of precision that column information reports per type; others report none.
struct Precision {
    DBTYPE type;
    BYTE digits;
};
const Precision kPrecisions[] = {
    {DBTYPE_I4, 10}, {DBTYPE_I8, 19}, {DBTYPE_R8, 15}, {DBTYPE_DATE, 19}, {DBTYPE_BOOL, 1},
};

BYTE PrecisionOf(DBTYPE type) {
    for (const Precision& p : kPrecisions)
        if (p.type == type) return p.digits;
    return 0xFF;
}

}  // namespace

HRESULT DescribeColumns(const TableSchema& schema, bool bookmarks, bool writable, DBORDINAL* pcColumns,
                        DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
    if (!pcColumns || !prgInfo || !ppStringsBuffer) return E_INVALIDARG;
    *pcColumns = 0;
    *prgInfo = nullptr;
    *ppStringsBuffer = nullptr;
    size_t chars = 0;
    for (const ColumnSchema& c : schema.columns) chars += c.name.size() + 1;
    size_t count = schema.columns.size() + (bookmarks ? 1 : 0);
    TaskArray<DBCOLUMNINFO> info(count);
    TaskArray<OLECHAR> strings(chars);
    if (info.Failed() || strings.Failed()) return E_OUTOFMEMORY;
    size_t i = 0;
    if (bookmarks) {
        DBCOLUMNINFO& b = info[i++];
        ZeroMemory(&b, sizeof(b));
        b.iOrdinal = 0;
        b.dwFlags = DBCOLUMNFLAGS_ISBOOKMARK | DBCOLUMNFLAGS_ISFIXEDLENGTH;
        b.ulColumnSize = sizeof(sqlite3_int64);
        b.wType = DBTYPE_BYTES;
        b.bPrecision = 0xFF;
        b.bScale = 0xFF;
        b.columnid.eKind = DBKIND_GUID_PROPID;
        b.columnid.uGuid.guid = DBCOL_SPECIALCOL;
        b.columnid.uName.ulPropid = 2;
    }
    OLECHAR* next = strings.Get();
    for (size_t c = 0; c < schema.columns.size(); ++c, ++i) {
        const ColumnSchema& column = schema.columns[c];
        DBCOLUMNINFO& out = info[i];
        ZeroMemory(&out, sizeof(out));
        wcscpy(next, column.name.c_str());
        out.pwszName = next;
        out.iOrdinal = c + 1;
        out.wType = column.type;
        out.ulColumnSize = column.size;
        out.bPrecision = PrecisionOf(column.type);
        out.bScale = 0xFF;
        out.dwFlags = (writable ? DBCOLUMNFLAGS_WRITE : 0) |
                      (column.notNull ? 0 : DBCOLUMNFLAGS_ISNULLABLE | DBCOLUMNFLAGS_MAYBENULL) |
                      (FixedSizeOf(column.type) ? DBCOLUMNFLAGS_ISFIXEDLENGTH : 0);
        out.columnid.eKind = DBKIND_NAME;
        out.columnid.uName.pwszName = next;
        next += column.name.size() + 1;
    }
    *pcColumns = count;
    *prgInfo = info.Detach();
    *ppStringsBuffer = strings.Detach();
    return S_OK;
}

HRESULT MapColumnNames(const TableSchema& schema, bool bookmarks, DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                       DBORDINAL rgColumns[]) {
    if (cColumnIDs && (!rgColumnIDs || !rgColumns)) return E_INVALIDARG;
    DBORDINAL found = 0;
    for (DBORDINAL i = 0; i < cColumnIDs; ++i) {
        rgColumns[i] = DB_INVALIDCOLUMN;
        const DBID& id = rgColumnIDs[i];
        if (id.eKind == DBKIND_GUID_PROPID && IsEqualGUID(id.uGuid.guid, DBCOL_SPECIALCOL) && id.uName.ulPropid == 2 &&
            bookmarks)
            rgColumns[i] = 0;
        if (id.eKind == DBKIND_NAME && id.uName.pwszName)
            for (size_t c = 0; c < schema.columns.size(); ++c)
                if (_wcsicmp(schema.columns[c].name.c_str(), id.uName.pwszName) == 0) rgColumns[i] = c + 1;
        if (rgColumns[i] != DB_INVALIDCOLUMN) ++found;
    }
    if (found == cColumnIDs) return S_OK;
    return found ? DB_S_ERRORSOCCURRED : DB_E_ERRORSOCCURRED;
}

HRESULT CanConvertBinding(bool takesParameters, DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags) {
    if ((dwConvertFlags & DBCONVERTFLAGS_PARAMETER) && !takesParameters) return DB_E_BADCONVERTFLAG;
    if (dwConvertFlags & ~static_cast<DBCONVERTFLAGS>(DBCONVERTFLAGS_PARAMETER | DBCONVERTFLAGS_ISLONG |
                                                      DBCONVERTFLAGS_ISFIXEDLENGTH | DBCONVERTFLAGS_FROMVARIANT))
        return DB_E_BADCONVERTFLAG;
    if (!IsBindableType(wFromType) || !IsBindableType(wToType)) return S_FALSE;
    if (wFromType == wToType || (IsNumberType(wFromType) && IsNumberType(wToType))) return S_OK;
    IDataConvert* convert = ConversionLibrary();
    return convert ? convert->CanConvert(wFromType, wToType) : S_FALSE;
}

}  // namespace orvsql
