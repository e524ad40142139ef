#include "afxcoll.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
