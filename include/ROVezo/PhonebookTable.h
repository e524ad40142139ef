// One phonebook entry and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

// Holds one row of a 17-column rowset: two numbers followed by fifteen texts, each with a status
// and a length word. Columns 1 to 13 and columns 14 to 17 form two separate blocks of values,
// status words and length words, and the column map joins them into one run of ordinals for the
// table class. Whoever reads a row should look at a column's status before its value, because a
// NULL column is reported there and its buffer then holds no text from the row.
class ROVEZO_API CPhonebookAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CPhonebookAccessor)

    CString m_strExtra;
    // Block A: columns 1 to 13.
    RECORD_VALUES(I4(1), I4(2), WSTR(3, 51), WSTR(4, 51), WSTR(5, 128), WSTR(6, 128), WSTR(7, 128), WSTR(8, 128),
                  WSTR(9, 128), WSTR(10, 256), WSTR(11, 256), WSTR(12, 256), WSTR(13, 256))
    RECORD_STATUS_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)
    RECORD_LENGTH_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)
    // Block B: columns 14 to 17.
    RECORD_VALUES(WSTR(14, 256), WSTR(15, 256), WSTR(16, 256), WSTR(17, 256))
    RECORD_STATUS_WORDS(14, 15, 16, 17)
    RECORD_LENGTH_WORDS(14, 15, 16, 17)
    CInterfacePtr<IUnknown> m_session;

    // Each text is bound with the size of its own array, terminator included: 51 code units are
    // 102 bytes and leave room for 50 characters, 128 leave room for 127 and 256 for 255. A longer
    // text is cut to fit and its status says so, while the length word still gives the full length
    // in bytes. A length can thus exceed the buffer and must not be used unchecked as a copy
    // count.
    BEGIN_COLUMN_MAP(CPhonebookAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_nColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_szColumn4, m_dwColumn4Length, m_dwColumn4Status)
        COLUMN_ENTRY_LENGTH_STATUS(5, m_szColumn5, m_dwColumn5Length, m_dwColumn5Status)
        COLUMN_ENTRY_LENGTH_STATUS(6, m_szColumn6, m_dwColumn6Length, m_dwColumn6Status)
        COLUMN_ENTRY_LENGTH_STATUS(7, m_szColumn7, m_dwColumn7Length, m_dwColumn7Status)
        COLUMN_ENTRY_LENGTH_STATUS(8, m_szColumn8, m_dwColumn8Length, m_dwColumn8Status)
        COLUMN_ENTRY_LENGTH_STATUS(9, m_szColumn9, m_dwColumn9Length, m_dwColumn9Status)
        COLUMN_ENTRY_LENGTH_STATUS(10, m_szColumn10, m_dwColumn10Length, m_dwColumn10Status)
        COLUMN_ENTRY_LENGTH_STATUS(11, m_szColumn11, m_dwColumn11Length, m_dwColumn11Status)
        COLUMN_ENTRY_LENGTH_STATUS(12, m_szColumn12, m_dwColumn12Length, m_dwColumn12Status)
        COLUMN_ENTRY_LENGTH_STATUS(13, m_szColumn13, m_dwColumn13Length, m_dwColumn13Status)
        COLUMN_ENTRY_LENGTH_STATUS(14, m_szColumn14, m_dwColumn14Length, m_dwColumn14Status)
        COLUMN_ENTRY_LENGTH_STATUS(15, m_szColumn15, m_dwColumn15Length, m_dwColumn15Status)
        COLUMN_ENTRY_LENGTH_STATUS(16, m_szColumn16, m_dwColumn16Length, m_dwColumn16Status)
        COLUMN_ENTRY_LENGTH_STATUS(17, m_szColumn17, m_dwColumn17Length, m_dwColumn17Status)
    END_COLUMN_MAP()
};

// Needs the record above complete, with both blocks and the map in place.
DECLARE_TABLE_CLASS(CPhonebook, CPhonebookAccessor)

}  // namespace PimMdb
