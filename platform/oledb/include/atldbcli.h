// The consumer templates under the header name their documentation gives, with the
// text and diagnostic macros (_T, ATLASSERT, ATLTRACE) that their programs expect.
#pragma once

#include <afx.h>
#include "DbConsumer/DbConsumer.h"
