// The one file of the program that defines the OLE DB constants (property sets, interface
// ids) that the platform's headers only declare.
//! [constants]
#define DBINITCONSTANTS
#include <windows.h>
#include <oledb.h>
//! [constants]
