// Single-column buffers for the calls that bind one column on their own: a value
// to search for, and a column of one row read whatever its length.
#pragma once

#include "Accessor.h"

#include <cstring>
#include <new>

// Buffer layout shared by both: length word, status word, then the value on the next
// 8-byte boundary, past both words whatever the width of DBLENGTH (4 or 8 bytes).
struct CColumnBufferLayout {
    static constexpr DBBYTEOFFSET obLength = 0;
    static constexpr DBBYTEOFFSET obStatus = sizeof(DBLENGTH);
    static constexpr DBBYTEOFFSET obValue = (obStatus + sizeof(DBSTATUS) + 7) / 8 * 8;

    static DBBINDING Binding(DBORDINAL iOrdinal, DBTYPE wType, DBLENGTH cbMaxLen) {
        DBBINDING binding = {};
        binding.iOrdinal = iOrdinal;
        binding.obValue = obValue;
        binding.obLength = obLength;
        binding.obStatus = obStatus;
        binding.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
        binding.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
        binding.eParamIO = DBPARAMIO_NOTPARAM;
        binding.cbMaxLen = cbMaxLen;
        binding.wType = wType;
        return binding;
    }
};

// The value FindNextRow compares with; a null pValue searches for a null.
class CFindValue {
public:
    // The buffer holds the value and a terminator, as a text's cbMaxLen must count one.
    CFindValue(DBORDINAL iOrdinal, const void* pValue, DBTYPE wType, DBLENGTH cbValue)
        : m_binding(CColumnBufferLayout::Binding(iOrdinal, wType, cbValue + sizeof(wchar_t))) {
        DBLENGTH cbBuffer = CColumnBufferLayout::obValue + cbValue + sizeof(wchar_t);
        if (cbBuffer < cbValue) return;
        m_pBuffer = new (std::nothrow) BYTE[cbBuffer]();
        if (!m_pBuffer) return;
        *reinterpret_cast<DBLENGTH*>(m_pBuffer + CColumnBufferLayout::obLength) = cbValue;
        *reinterpret_cast<DBSTATUS*>(m_pBuffer + CColumnBufferLayout::obStatus) = pValue ? DBSTATUS_S_OK
                                                                                         : DBSTATUS_S_ISNULL;
        if (pValue && cbValue) std::memcpy(m_pBuffer + CColumnBufferLayout::obValue, pValue, cbValue);
    }
    ~CFindValue() { delete[] m_pBuffer; }
    CFindValue(const CFindValue&) = delete;
    CFindValue& operator=(const CFindValue&) = delete;

    bool IsValid() const noexcept { return m_pBuffer != nullptr; }
    const DBBINDING& Binding() const noexcept { return m_binding; }
    BYTE* Buffer() const noexcept { return m_pBuffer; }

private:
    DBBINDING m_binding;
    BYTE* m_pBuffer = nullptr;
};

// One column of one row, converted to the type asked for; a value longer than the
// first buffer is read again into one of its full length.
class CColumnReader {
public:
    CColumnReader(IRowset* pRowset, DBORDINAL iOrdinal) noexcept : m_pRowset(pRowset), m_iOrdinal(iOrdinal) {}
    ~CColumnReader() { delete[] m_pLarge; }
    CColumnReader(const CColumnReader&) = delete;
    CColumnReader& operator=(const CColumnReader&) = delete;

    HRESULT Read(HROW hRow, DBTYPE wType) {
        HRESULT hr = ReadInto(hRow, wType, m_rgSmall, sizeof(m_rgSmall));
        if (FAILED(hr) || Status() != DBSTATUS_S_TRUNCATED) return hr;
        DBLENGTH cbBuffer = CColumnBufferLayout::obValue + Length() + sizeof(wchar_t);
        if (cbBuffer < Length()) return E_OUTOFMEMORY;
        delete[] m_pLarge;
        m_pLarge = new (std::nothrow) BYTE[cbBuffer];
        if (!m_pLarge) return E_OUTOFMEMORY;
        return ReadInto(hRow, wType, m_pLarge, cbBuffer);
    }

    DBSTATUS Status() const noexcept {
        return *reinterpret_cast<const DBSTATUS*>(m_pData + CColumnBufferLayout::obStatus);
    }
    DBLENGTH Length() const noexcept {
        return *reinterpret_cast<const DBLENGTH*>(m_pData + CColumnBufferLayout::obLength);
    }
    const BYTE* Value() const noexcept { return m_pData + CColumnBufferLayout::obValue; }
    // The length, never more than the buffer holds, whatever the provider said.
    DBLENGTH ValueLength() const noexcept { return Length() < m_cbValueMax ? Length() : m_cbValueMax; }

private:
    HRESULT ReadInto(HROW hRow, DBTYPE wType, BYTE* pBuffer, DBLENGTH cbBuffer) {
        std::memset(pBuffer, 0, CColumnBufferLayout::obValue);
        *reinterpret_cast<DBSTATUS*>(pBuffer + CColumnBufferLayout::obStatus) = DBSTATUS_E_UNAVAILABLE;
        m_pData = pBuffer;
        m_cbValueMax = cbBuffer - CColumnBufferLayout::obValue;
        DBBINDING binding = CColumnBufferLayout::Binding(m_iOrdinal, wType, cbBuffer - CColumnBufferLayout::obValue);
        HACCESSOR hAccessor = DB_NULL_HACCESSOR;
        HRESULT hr = CreateRowAccessor(m_pRowset, 1, &binding, 0, &hAccessor);
        if (FAILED(hr)) return hr;
        hr = m_pRowset->GetData(hRow, hAccessor, pBuffer);
        CInterfacePtr<IAccessor> accessor;
        if (SUCCEEDED(CInterfacePtr<IUnknown>(m_pRowset).QueryInterface(IID_IAccessor, accessor)))
            accessor->ReleaseAccessor(hAccessor, nullptr);
        return hr;
    }

    IRowset* m_pRowset;
    DBORDINAL m_iOrdinal;
    alignas(8) BYTE m_rgSmall[CColumnBufferLayout::obValue + 512];
    BYTE* m_pLarge = nullptr;
    BYTE* m_pData = m_rgSmall;
    DBLENGTH m_cbValueMax = 0;
};
