// One MMS message and its table.
#pragma once

#include "TableRecord.h"

namespace MsgMdb {

// Holds one row of a 21-column rowset: twelve numbers and nine texts, each with a status word and
// a length word of its own. The column map ties every ordinal to its three members, and the table
// class declared at the end is built on this record. A fetch fills the members in place, so they
// describe the current row only until the next fetch. The members are public and the class crosses
// the DLL boundary, so a changed order or size means rebuilding the applications together with the
// library.
class ROVEZO_API CMmsAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CMmsAccessor)

    CString m_strExtra;
    // Column 2 stands before column 1 in each run; every text is 255 code units.
    RECORD_VALUES(WSTR(2, 255), I4(1), WSTR(3, 255), WSTR(4, 255), WSTR(5, 255), WSTR(6, 255), WSTR(7, 255),
                  WSTR(8, 255), I4(9), I4(10), I4(11), I4(12), I4(13), I4(14), I4(15), I4(16), I4(17), I4(18), I4(19),
                  WSTR(20, 255), WSTR(21, 255))
    RECORD_STATUS_WORDS(2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)
    RECORD_LENGTH_WORDS(2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)
    CInterfacePtr<IUnknown> m_session;

    // Binding goes by ordinal and by member offset, not by the order of declaration: column 2 lies
    // before column 1 in memory, yet each entry still reaches its own buffer. The entries name the
    // value, then the length, then the status; swapping the last two would put byte counts where
    // the status is expected. Lengths count bytes without the terminator, so a text of 10
    // characters gives 20.
    BEGIN_COLUMN_MAP(CMmsAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_szColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_szColumn4, m_dwColumn4Length, m_dwColumn4Status)
        COLUMN_ENTRY_LENGTH_STATUS(5, m_szColumn5, m_dwColumn5Length, m_dwColumn5Status)
        COLUMN_ENTRY_LENGTH_STATUS(6, m_szColumn6, m_dwColumn6Length, m_dwColumn6Status)
        COLUMN_ENTRY_LENGTH_STATUS(7, m_szColumn7, m_dwColumn7Length, m_dwColumn7Status)
        COLUMN_ENTRY_LENGTH_STATUS(8, m_szColumn8, m_dwColumn8Length, m_dwColumn8Status)
        COLUMN_ENTRY_LENGTH_STATUS(9, m_nColumn9, m_dwColumn9Length, m_dwColumn9Status)
        COLUMN_ENTRY_LENGTH_STATUS(10, m_nColumn10, m_dwColumn10Length, m_dwColumn10Status)
        COLUMN_ENTRY_LENGTH_STATUS(11, m_nColumn11, m_dwColumn11Length, m_dwColumn11Status)
        COLUMN_ENTRY_LENGTH_STATUS(12, m_nColumn12, m_dwColumn12Length, m_dwColumn12Status)
        COLUMN_ENTRY_LENGTH_STATUS(13, m_nColumn13, m_dwColumn13Length, m_dwColumn13Status)
        COLUMN_ENTRY_LENGTH_STATUS(14, m_nColumn14, m_dwColumn14Length, m_dwColumn14Status)
        COLUMN_ENTRY_LENGTH_STATUS(15, m_nColumn15, m_dwColumn15Length, m_dwColumn15Status)
        COLUMN_ENTRY_LENGTH_STATUS(16, m_nColumn16, m_dwColumn16Length, m_dwColumn16Status)
        COLUMN_ENTRY_LENGTH_STATUS(17, m_nColumn17, m_dwColumn17Length, m_dwColumn17Status)
        COLUMN_ENTRY_LENGTH_STATUS(18, m_nColumn18, m_dwColumn18Length, m_dwColumn18Status)
        COLUMN_ENTRY_LENGTH_STATUS(19, m_nColumn19, m_dwColumn19Length, m_dwColumn19Status)
        COLUMN_ENTRY_LENGTH_STATUS(20, m_szColumn20, m_dwColumn20Length, m_dwColumn20Status)
        COLUMN_ENTRY_LENGTH_STATUS(21, m_szColumn21, m_dwColumn21Length, m_dwColumn21Status)
    END_COLUMN_MAP()
};

// Comes after the record because the table class needs its complete layout and column map.
DECLARE_TABLE_CLASS(CMms, CMmsAccessor)

}  // namespace MsgMdb
