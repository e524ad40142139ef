// A command that runs SQL text in SQLite's dialect as the consumer gives it.
#pragma once

#include <windows.h>
#include <oledb.h>

namespace orvsql {

class Session;

HRESULT CreateCommandObject(Session* session, REFIID riid, void** ppv);

}  // namespace orvsql
