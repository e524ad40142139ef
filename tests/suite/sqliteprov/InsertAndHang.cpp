// Helper program of the durability test: inserts one row through the provider,
// reports that the insert returned, and waits to be killed.
#include <windows.h>
#include <oledb.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <string>

#include "ComSupport.h"
#include "core/Handle.h"

using orvsql::ComPtr;

// Takes the database path and the name of an event that must already exist. The exit code tells
// which step failed: 2 for missing arguments, 3 for creating the provider, 4 for opening the file,
// 5 for the insert, 6 for the event.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ComPtr<IDBInitialize> init;
    ComPtr<IDBProperties> props;
    ComPtr<IDBCreateSession> create;
    ComPtr<IDBCreateCommand> commands;
    ComPtr<ICommandText> command;
    if (FAILED(CoCreateInstance(CLSID_OrvaneSQLite, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                                reinterpret_cast<void**>(init.Put()))))
        return 3;
    init->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(props.Put()));
    DBPROP prop{};
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop.vValue.vt = VT_BSTR;
    prop.vValue.bstrVal = SysAllocString(argv[1]);
    DBPROPSET set{&prop, 1, DBPROPSET_DBINIT};
    if (FAILED(props->SetProperties(1, &set)) || FAILED(init->Initialize())) return 4;
    init->QueryInterface(IID_IDBCreateSession, reinterpret_cast<void**>(create.Put()));
    create->CreateSession(nullptr, IID_IDBCreateCommand, reinterpret_cast<IUnknown**>(commands.Put()));
    commands->CreateCommand(nullptr, IID_ICommandText, reinterpret_cast<IUnknown**>(command.Put()));
    command->SetCommandText(DBGUID_DEFAULT, L"INSERT INTO t VALUES (4711)");
    // No transaction is started on the session, so the insert is a unit of its own and is complete
    // once Execute returns.
    if (FAILED(command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr))) return 5;
    rovezo::UniqueHandle reported(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]));
    if (!reported) return 6;
    SetEvent(reported.Get());
    // The process stays alive with its session and command still open, so a kill arrives before
    // any release or Uninitialize has run.
    Sleep(INFINITE);
    return 0;
}
