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
#include "CurrentPhone.h"
#include "DeviceMonitor.h"
#include "ComnAgent.h"
#include "Restrict.h"
#include "Tables.h"
#include "IndexHelper.h"
#include "Helpers.h"
#include "StrLength.h"
