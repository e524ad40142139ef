// One contact group and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

// Holds one row of a four-column rowset, a number and three texts, each with a status and a length
// word, which the column map ties to ordinals 1 to 4 for the table class.
class ROVEZO_API CGroupAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CGroupAccessor)

    CString m_strExtra;
    RECORD_VALUES(I4(1), WSTR(2, 51), WSTR(3, 256), WSTR(4, 256))
    RECORD_STATUS_WORDS(1, 2, 3, 4)
    RECORD_LENGTH_WORDS(1, 2, 3, 4)
    CInterfacePtr<IUnknown> m_session;

    // The map takes each buffer's size from its member, so a size changed in RECORD_VALUES needs
    // no change here.
    BEGIN_COLUMN_MAP(CGroupAccessor)
        COLUMN_ENTRY_LENGTH_STATUS(1, m_nColumn1, m_dwColumn1Length, m_dwColumn1Status)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_szColumn2, m_dwColumn2Length, m_dwColumn2Status)
        COLUMN_ENTRY_LENGTH_STATUS(3, m_szColumn3, m_dwColumn3Length, m_dwColumn3Status)
        COLUMN_ENTRY_LENGTH_STATUS(4, m_szColumn4, m_dwColumn4Length, m_dwColumn4Status)
    END_COLUMN_MAP()
};

DECLARE_TABLE_CLASS(CGroup, CGroupAccessor)

}  // namespace PimMdb
