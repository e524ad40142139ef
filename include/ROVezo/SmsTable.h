// One SMS message and its table.
#pragma once

#include "TableRecord.h"

namespace MsgMdb {

class ROVEZO_API CSmsAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CSmsAccessor)

    CString m_strExtra;
    RECORD_VALUES(I4(1), I4(2), WSTR(3, 51), WSTR(4, 51), DATE(5), DATE(6), WSTR(7, 256))
    RECORD_STATUS_WORDS(1, 2, 3, 4, 5, 6, 7)
    // Column 6's length word stands before column 5's.
    RECORD_LENGTH_WORDS(1, 2, 3, 4, 6, 5, 7)
    CInterfacePtr<IUnknown> m_session;

    RECORD_COLUMN_MAP(CSmsAccessor, I4(1), I4(2), WSTR(3), WSTR(4), DATE(5), DATE(6), WSTR(7))
};

DECLARE_TABLE_CLASS(CSms, CSmsAccessor)

}  // namespace MsgMdb
