// The platform's OLE DB declarations, with the property-set and command GUIDs
// defined here: they are declared selectany, so every module may define them.
#pragma once

#include <windows.h>
#include <ole2.h>
#ifndef DBINITCONSTANTS
#define DBINITCONSTANTS
#endif
#include <oledb.h>
#include <oledberr.h>
#include <msdasc.h>
