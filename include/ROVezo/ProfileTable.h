// One settings profile and its table.
#pragma once

#include "TableRecord.h"

namespace SetMdb {

class ROVEZO_API CProfileAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CProfileAccessor)

    CString m_strExtra;
    // Block A: columns 1 to 19, then 23, 24 and 25.
    RECORD_VALUES(I4(1), WSTR(2, 48), WSTR(3, 255), I4(4), WSTR(5, 64), WSTR(6, 48), I4(7), WSTR(8, 255), I4(9),
                  I4(10), WSTR(11, 255), I4(12), WSTR(13, 48), I4(14), WSTR(15, 256), WSTR(16, 256), WSTR(17, 256),
                  I4(18), I4(19), I4(23), WSTR(24, 256), I4(25))
    RECORD_STATUS_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25)
    RECORD_LENGTH_WORDS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25)
    // Block B: columns 20, 21 and 22.
    RECORD_VALUES(WSTR(20, 256), WSTR(21, 256), WSTR(22, 256))
    RECORD_STATUS_WORDS(20, 21, 22)
    RECORD_LENGTH_WORDS(20, 21, 22)
    CInterfacePtr<IUnknown> m_session;

    RECORD_COLUMN_MAP(CProfileAccessor, I4(1), WSTR(2), WSTR(3), I4(4), WSTR(5), WSTR(6), I4(7), WSTR(8), I4(9),
                      I4(10), WSTR(11), I4(12), WSTR(13), I4(14), WSTR(15), WSTR(16), WSTR(17), I4(18), I4(19),
                      WSTR(20), WSTR(21), WSTR(22), I4(23), WSTR(24), I4(25))
};

DECLARE_TABLE_CLASS(CProfile, CProfileAccessor)

}  // namespace SetMdb
