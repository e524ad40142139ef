// Included by an extension library's entry point.
#pragma once

#include "afxwin.h"
