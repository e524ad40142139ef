// SQL text run on a session; a result rowset is bound like a table's.
#pragma once

#include "AccessorRowset.h"
#include "Session.h"

#include <type_traits>

// The rowset class of a command that is run for its effect only: no rowset is asked for.
class CNoRowset : public CRowset {};

template <class TAccessor = CNoAccessor, class TRowset = CRowset>
class CCommand : public CAccessorRowset<TAccessor, TRowset> {
public:
    // Runs the text as given (a narrow text in the system's ANSI code page). The
    // property sets go to the command (a count of 0 with an array counts as 1); with
    // bBind the result is bound at once, otherwise Bind() does it later. A command
    // that yields no rowset leaves the object closed.
    HRESULT Open(const CSession& session, LPCWSTR wszCommand, DBPROPSET* pPropSet = nullptr,
                 DBROWCOUNT* pRowsAffected = nullptr, REFGUID guidCommand = DBGUID_DEFAULT, bool bBind = true,
                 ULONG ulPropSets = 0) {
        this->Close();
        if (!wszCommand) return E_INVALIDARG;
        CInterfacePtr<IDBCreateCommand> factory;
        HRESULT hr = session.m_spOpenRowset.QueryInterface(IID_IDBCreateCommand, factory);
        if (FAILED(hr)) return hr;
        CInterfacePtr<ICommandText> command;
        hr = factory->CreateCommand(nullptr, IID_ICommandText,
                                    reinterpret_cast<IUnknown**>(command.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        hr = command->SetCommandText(guidCommand, wszCommand);
        if (FAILED(hr)) return hr;
        if (pPropSet) {
            CInterfacePtr<ICommandProperties> props;
            hr = command.QueryInterface(IID_ICommandProperties, props);
            if (FAILED(hr)) return hr;
            hr = props->SetProperties(ulPropSets ? ulPropSets : 1, pPropSet);
            if (FAILED(hr)) return hr;
        }
        constexpr bool bRowset = !std::is_base_of<CNoRowset, TRowset>::value;
        hr = command->Execute(
            nullptr, bRowset ? IID_IRowset : IID_NULL, nullptr, pRowsAffected,
            bRowset ? reinterpret_cast<IUnknown**>(this->m_spRowset.ReleaseAndGetAddressOf()) : nullptr);
        if (SUCCEEDED(hr) && !this->m_spRowset) return hr;
        return this->Opened(hr, bBind);
    }
    HRESULT Open(const CSession& session, LPCSTR szCommand, DBPROPSET* pPropSet = nullptr,
                 DBROWCOUNT* pRowsAffected = nullptr, REFGUID guidCommand = DBGUID_DEFAULT, bool bBind = true,
                 ULONG ulPropSets = 0) {
        if (!szCommand)
            return Open(session, static_cast<LPCWSTR>(nullptr), pPropSet, pRowsAffected, guidCommand, bBind,
                        ulPropSets);
        CString command(szCommand);
        return Open(session, static_cast<LPCWSTR>(command), pPropSet, pRowsAffected, guidCommand, bBind, ulPropSets);
    }
    // Without a text: the accessor's own command (DEFINE_COMMAND_EX), E_INVALIDARG
    // when it has none.
    HRESULT Open(const CSession& session, INT szCommand = 0, DBPROPSET* pPropSet = nullptr,
                 DBROWCOUNT* pRowsAffected = nullptr, REFGUID guidCommand = DBGUID_DEFAULT, bool bBind = true,
                 ULONG ulPropSets = 0) {
        LPCWSTR wszCommand = nullptr;
        HRESULT hr = szCommand == 0 ? DefaultCommand(&wszCommand) : E_INVALIDARG;
        if (FAILED(hr)) {
            this->Close();
            return hr;
        }
        return Open(session, wszCommand, pPropSet, pRowsAffected, guidCommand, bBind, ulPropSets);
    }

private:
    template <class A>
    static auto DefaultCommandOf(LPCWSTR* ppwszCommand, int) -> decltype(A::GetDefaultCommand(ppwszCommand)) {
        return A::GetDefaultCommand(ppwszCommand);
    }
    template <class A>
    static HRESULT DefaultCommandOf(LPCWSTR*, long) {
        return E_INVALIDARG;
    }
    static HRESULT DefaultCommand(LPCWSTR* ppwszCommand) { return DefaultCommandOf<TAccessor>(ppwszCommand, 0); }
};
