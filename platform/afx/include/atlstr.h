// The string classes under the header name the templates' documentation gives.
#pragma once

#include "afx.h"
