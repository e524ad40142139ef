// One contact group and its table.
#pragma once

#include "TableRecord.h"

namespace PimMdb {

class ROVEZO_API CGroupAccessor {
public:
    RECORD_SPECIAL_MEMBERS(CGroupAccessor)

    CString m_strExtra;
    RECORD_VALUES(I4(1), WSTR(2, 51), WSTR(3, 256), WSTR(4, 256))
    RECORD_STATUS_WORDS(1, 2, 3, 4)
    RECORD_LENGTH_WORDS(1, 2, 3, 4)
    CInterfacePtr<IUnknown> m_session;

    RECORD_COLUMN_MAP(CGroupAccessor, I4(1), WSTR(2), WSTR(3), WSTR(4))
};

DECLARE_TABLE_CLASS(CGroup, CGroupAccessor)

}  // namespace PimMdb
