// The platform's OLE DB data conversion library, for the conversions the provider does
// not make itself. Creating it costs tens of milliseconds (more on a cold start), so it
// is made only when a conversion needs it, once for every object of the provider in the
// process, and let go of when COM asks whether the DLL may unload and nothing is alive.
#pragma once

#include <windows.h>
#include <msdadc.h>

namespace orvsql {

// Null when the library cannot be made; a later call tries again.
IDataConvert* ConversionLibrary();

// Called when no object of the provider is alive any more.
void ReleaseConversionLibrary();

}  // namespace orvsql
