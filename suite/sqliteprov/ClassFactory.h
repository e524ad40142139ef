// The class object that makes the provider's data source objects.
#pragma once

#include <unknwn.h>

namespace orvsql {

// A new class object with one reference, or null when out of memory.
IClassFactory* CreateDataSourceFactory();

}  // namespace orvsql
