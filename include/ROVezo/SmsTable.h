// One SMS message and its table.
#pragma once

#include "TableRecord.h"

namespace MsgMdb {

// A row buffer for CSms: the column map binds seven columns by ordinal, and each value arrives
// with its own length and status word. Check the status before using a value, since it tells
// whether the column was null or truncated.
class ROVEZO_API CSmsAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CSmsAccessor)

    CString m_strExtra;
    // WSTR(3, 51) declares m_szColumn3[51], room for 50 characters and the null; column 7 holds
    // 255. Lengths for these text columns count bytes, not characters.
    RECORD_VALUES(I4(1), I4(2), WSTR(3, 51), WSTR(4, 51), DATE(5), DATE(6), WSTR(7, 256))
    RECORD_STATUS_WORDS(1, 2, 3, 4, 5, 6, 7)
    // Column 6's length word stands before column 5's.
    RECORD_LENGTH_WORDS(1, 2, 3, 4, 6, 5, 7)
    CInterfacePtr<IUnknown> m_session;

    BEGIN_COLUMN_MAP(CSmsAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_nColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_szColumn4, m_dwColumn4Length, m_dwColumn4Status)
        COLUMN_ENTRY_EX(5, DBTYPE_DATE, sizeof(DATE), 0, 0, m_dtColumn5, m_dwColumn5Length, m_dwColumn5Status)
        COLUMN_ENTRY_EX(6, DBTYPE_DATE, sizeof(DATE), 0, 0, m_dtColumn6, m_dwColumn6Length, m_dwColumn6Status)
        COLUMN_ENTRY_LENGTH_STATUS(7, m_szColumn7, m_dwColumn7Length, m_dwColumn7Status)
    END_COLUMN_MAP()
};

DECLARE_TABLE_CLASS(CSms, CSmsAccessor)

}  // namespace MsgMdb
