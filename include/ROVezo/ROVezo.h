// The whole public interface of the library and the framework layer it is built on.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>
#include <afxmt.h>
#include <afxdisp.h>

#include "Export.h"
#include "Types.h"
#include "WindowMessages.h"
#include "OrvaneApp.h"
#if __has_include("CurrentPhone.h")
#include "CurrentPhone.h"
#endif
#if __has_include("DeviceMonitor.h")
#include "DeviceMonitor.h"
#endif
#if __has_include("ComnAgent.h")
#include "ComnAgent.h"
#endif
#if __has_include("Restrict.h")
#include "Restrict.h"
#endif
#if __has_include("Tables.h")
#include "Tables.h"
#endif
#if __has_include("IndexHelper.h")
#include "IndexHelper.h"
#endif
#if __has_include("Helpers.h")
#include "Helpers.h"
#endif
#if __has_include("StrLength.h")
#include "StrLength.h"
#endif
