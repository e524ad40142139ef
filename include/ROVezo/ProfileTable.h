// One settings profile and its table.
#pragma once

#include "TableRecord.h"

namespace SetMdb {

// Holds one row of a 25-column rowset: eleven numbers and fourteen texts, each with a status and a
// length word. Columns 20, 21 and 22 lie in a second block behind column 25, and the column map
// puts all of them back into ordinal order for the table class. A new column needs its value,
// status word and length word in one of the blocks and an entry in the map; without the entry the
// members exist but no fetch fills them.
class ROVEZO_API CProfileAccessor {
public:
    // Takes the name of the enclosing class, because constructors, the destructor and assignment
    // are spelled with it.
    RECORD_SPECIAL_MEMBERS(CProfileAccessor)

    CString m_strExtra;
    // Block A: columns 1 to 19, then 23, 24 and 25.
    RECORD_VALUES(I4(1), WSTR(2, 48), WSTR(3, 255), I4(4), WSTR(5, 64), WSTR(6, 48), I4(7), WSTR(8, 255), I4(9), I4(10),
                  WSTR(11, 255), I4(12), WSTR(13, 48), I4(14), WSTR(15, 256), WSTR(16, 256), WSTR(17, 256), I4(18),
                  I4(19), I4(23), WSTR(24, 256), I4(25))
    RECORD_STATUS_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25)
    RECORD_LENGTH_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25)
    // Block B: columns 20, 21 and 22.
    RECORD_VALUES(WSTR(20, 256), WSTR(21, 256), WSTR(22, 256))
    RECORD_STATUS_WORDS(20, 21, 22)
    RECORD_LENGTH_WORDS(20, 21, 22)
    CInterfacePtr<IUnknown> m_session;

    // The ordinals are positions in the rowset, counted from 1, so they must follow the order in
    // which the table delivers its columns; a column inserted in the middle shifts every entry
    // after it. The jump in memory between columns 19, 20 and 23 does no harm, as each entry
    // records the offset of its own members. Text sizes differ from column to column and come from
    // the arrays: column 2 with 48 code units is bound with 96 bytes, column 5 with 64 has 128,
    // and column 15 with 256 has 512.
    BEGIN_COLUMN_MAP(CProfileAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_szColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_nColumn4, m_dwColumn4Length, m_dwColumn4Status)
        COLUMN_ENTRY_LENGTH_STATUS(5, m_szColumn5, m_dwColumn5Length, m_dwColumn5Status)
        COLUMN_ENTRY_LENGTH_STATUS(6, m_szColumn6, m_dwColumn6Length, m_dwColumn6Status)
        COLUMN_ENTRY_LENGTH_STATUS(7, m_nColumn7, m_dwColumn7Length, m_dwColumn7Status)
        COLUMN_ENTRY_LENGTH_STATUS(8, m_szColumn8, m_dwColumn8Length, m_dwColumn8Status)
        COLUMN_ENTRY_LENGTH_STATUS(9, m_nColumn9, m_dwColumn9Length, m_dwColumn9Status)
        COLUMN_ENTRY_LENGTH_STATUS(10, m_nColumn10, m_dwColumn10Length, m_dwColumn10Status)
        COLUMN_ENTRY_LENGTH_STATUS(11, m_szColumn11, m_dwColumn11Length, m_dwColumn11Status)
        COLUMN_ENTRY_LENGTH_STATUS(12, m_nColumn12, m_dwColumn12Length, m_dwColumn12Status)
        COLUMN_ENTRY_LENGTH_STATUS(13, m_szColumn13, m_dwColumn13Length, m_dwColumn13Status)
        COLUMN_ENTRY_LENGTH_STATUS(14, m_nColumn14, m_dwColumn14Length, m_dwColumn14Status)
        COLUMN_ENTRY_LENGTH_STATUS(15, m_szColumn15, m_dwColumn15Length, m_dwColumn15Status)
        COLUMN_ENTRY_LENGTH_STATUS(16, m_szColumn16, m_dwColumn16Length, m_dwColumn16Status)
        COLUMN_ENTRY_LENGTH_STATUS(17, m_szColumn17, m_dwColumn17Length, m_dwColumn17Status)
        COLUMN_ENTRY_LENGTH_STATUS(18, m_nColumn18, m_dwColumn18Length, m_dwColumn18Status)
        COLUMN_ENTRY_LENGTH_STATUS(19, m_nColumn19, m_dwColumn19Length, m_dwColumn19Status)
        COLUMN_ENTRY_LENGTH_STATUS(20, m_szColumn20, m_dwColumn20Length, m_dwColumn20Status)
        COLUMN_ENTRY_LENGTH_STATUS(21, m_szColumn21, m_dwColumn21Length, m_dwColumn21Status)
        COLUMN_ENTRY_LENGTH_STATUS(22, m_szColumn22, m_dwColumn22Length, m_dwColumn22Status)
        COLUMN_ENTRY_LENGTH_STATUS(23, m_nColumn23, m_dwColumn23Length, m_dwColumn23Status)
        COLUMN_ENTRY_LENGTH_STATUS(24, m_szColumn24, m_dwColumn24Length, m_dwColumn24Status)
        COLUMN_ENTRY_LENGTH_STATUS(25, m_nColumn25, m_dwColumn25Length, m_dwColumn25Status)
    END_COLUMN_MAP()
};

// Ties the table class to this record, so a change to the blocks or the map above also changes
// what the table class binds.
DECLARE_TABLE_CLASS(CProfile, CProfileAccessor)

}  // namespace SetMdb
