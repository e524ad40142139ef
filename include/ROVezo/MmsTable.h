// One MMS message and its table.
#pragma once

#include "TableRecord.h"

namespace MsgMdb {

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

    RECORD_COLUMN_MAP(CMmsAccessor, I4(1), WSTR(2), WSTR(3), WSTR(4), WSTR(5), WSTR(6), WSTR(7), WSTR(8), I4(9),
                      I4(10), I4(11), I4(12), I4(13), I4(14), I4(15), I4(16), I4(17), I4(18), I4(19), WSTR(20),
                      WSTR(21))
};

DECLARE_TABLE_CLASS(CMms, CMmsAccessor)

}  // namespace MsgMdb
