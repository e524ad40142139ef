// One phonebook entry and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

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

    RECORD_COLUMN_MAP(CPhonebookAccessor, I4(1), I4(2), WSTR(3), WSTR(4), WSTR(5), WSTR(6), WSTR(7), WSTR(8), WSTR(9),
                      WSTR(10), WSTR(11), WSTR(12), WSTR(13), WSTR(14), WSTR(15), WSTR(16), WSTR(17))
};

DECLARE_TABLE_CLASS(CPhonebook, CPhonebookAccessor)

}  // namespace PimMdb
