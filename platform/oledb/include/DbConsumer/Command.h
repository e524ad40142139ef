// SQL text run on a session; a result rowset is bound like a table's.
#pragma once

#include "AccessorRowset.h"
#include "Session.h"

template <class TAccessor = CNoAccessor, class TRowset = CRowset>
class CCommand : public CAccessorRowset<TAccessor, TRowset> {
public:
    // The text runs as given; a command that yields no rowset leaves the object closed.
    HRESULT Open(const CSession& session, const wchar_t* szCommand, DBPROPSET* pPropSets = nullptr,
                 DBROWCOUNT* pRowsAffected = nullptr, REFGUID guidCommand = DBGUID_DEFAULT, ULONG cPropSets = 0) {
        this->Close();
        CInterfacePtr<IDBCreateCommand> factory;
        HRESULT hr = session.m_spOpenRowset.QueryInterface(IID_IDBCreateCommand, factory);
        if (FAILED(hr)) return hr;
        CInterfacePtr<ICommandText> command;
        hr = factory->CreateCommand(nullptr, IID_ICommandText,
                                    reinterpret_cast<IUnknown**>(command.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        hr = command->SetCommandText(guidCommand, szCommand);
        if (FAILED(hr)) return hr;
        if (pPropSets) {
            CInterfacePtr<ICommandProperties> props;
            hr = command.QueryInterface(IID_ICommandProperties, props);
            if (FAILED(hr)) return hr;
            hr = props->SetProperties(cPropSets ? cPropSets : 1, pPropSets);
            if (FAILED(hr)) return hr;
        }
        hr = command->Execute(nullptr, IID_IRowset, nullptr, pRowsAffected,
                              reinterpret_cast<IUnknown**>(this->m_spRowset.ReleaseAndGetAddressOf()));
        if (SUCCEEDED(hr) && !this->m_spRowset) return hr;
        return this->Opened(hr);
    }
};
