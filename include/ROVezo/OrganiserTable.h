// One organiser entry and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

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

    RECORD_COLUMN_MAP(COrganiserAccessor, I4(1), I4(2), WSTR(3), WSTR(4), WSTR(5), DATE(6), DATE(7), I4(8), R8(9),
                      I4(10), DATE(11), I4(12), WSTR(13))
};

DECLARE_TABLE_CLASS(COrganiser, COrganiserAccessor)

}  // namespace PimMdb
