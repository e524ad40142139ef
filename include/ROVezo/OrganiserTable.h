// One organiser entry and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

// Holds one row of a 13-column rowset: five numbers, one floating-point value, three dates and
// four texts, each with a status and a length word. The members lie in two blocks, with columns 3,
// 4 and 5 in the second, and the column map brings them back into ordinal order for the table
// class. Code that walks the members by position would therefore meet the columns in a different
// order than the rowset has them.
class ROVEZO_API COrganiserAccessor {
public:
    RECORD_SPECIAL_MEMBERS(COrganiserAccessor)

    CString m_strExtra;
    // Block A: every column but 3, 4 and 5; column 12's status word stands fourth.
    RECORD_VALUES(I4(1), I4(2), DATE(6), DATE(7), I4(8), R8(9), I4(10), DATE(11), I4(12), WSTR(13, 256))
    RECORD_STATUS_WORDS(1, 2, 6, 12, 7, 8, 9, 10, 11, 13)
    RECORD_LENGTH_WORDS(1, 2, 6, 7, 8, 9, 10, 11, 12, 13)
    // Block B: columns 3, 4 and 5.
    RECORD_VALUES(WSTR(3, 256), WSTR(4, 256), WSTR(5, 256))
    RECORD_STATUS_WORDS(3, 4, 5)
    RECORD_LENGTH_WORDS(3, 4, 5)
    CInterfacePtr<IUnknown> m_session;

    // Columns 6, 7 and 11 name DBTYPE_DATE outright because DATE is a typedef of double: the type
    // deduced from the member would be DBTYPE_R8, which is right for column 9 alone. A DATE counts
    // days from 30 December 1899 with the time as the fraction, so 1.5 is noon on 31 December
    // 1899. The status word of column 12 may stand out of turn in memory, since its entry finds it
    // by name.
    BEGIN_COLUMN_MAP(COrganiserAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_nColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_szColumn4, m_dwColumn4Length, m_dwColumn4Status)
        COLUMN_ENTRY_LENGTH_STATUS(5, m_szColumn5, m_dwColumn5Length, m_dwColumn5Status)
        COLUMN_ENTRY_EX(6, DBTYPE_DATE, sizeof(DATE), 0, 0, m_dtColumn6, m_dwColumn6Length, m_dwColumn6Status)
        COLUMN_ENTRY_EX(7, DBTYPE_DATE, sizeof(DATE), 0, 0, m_dtColumn7, m_dwColumn7Length, m_dwColumn7Status)
        COLUMN_ENTRY_LENGTH_STATUS(8, m_nColumn8, m_dwColumn8Length, m_dwColumn8Status)
        COLUMN_ENTRY_LENGTH_STATUS(9, m_dblColumn9, m_dwColumn9Length, m_dwColumn9Status)
        COLUMN_ENTRY_LENGTH_STATUS(10, m_nColumn10, m_dwColumn10Length, m_dwColumn10Status)
        COLUMN_ENTRY_EX(11, DBTYPE_DATE, sizeof(DATE), 0, 0, m_dtColumn11, m_dwColumn11Length, m_dwColumn11Status)
        COLUMN_ENTRY_LENGTH_STATUS(12, m_nColumn12, m_dwColumn12Length, m_dwColumn12Status)
        COLUMN_ENTRY_LENGTH_STATUS(13, m_szColumn13, m_dwColumn13Length, m_dwColumn13Status)
    END_COLUMN_MAP()
};

DECLARE_TABLE_CLASS(COrganiser, COrganiserAccessor)

}  // namespace PimMdb
