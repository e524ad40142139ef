// Reading and filling a table record by column ordinal, through the record's own column
// map: the value, length and status of each column are where the map says they are.
#pragma once

#include <DbConsumer/DbConsumer.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace suitecommon {

template <class TRecord>
const DBBINDING* ColumnBinding(DBORDINAL nOrdinal, DBTYPE wType) {
    DBCOUNTITEM count = 0;
    const DBBINDING* bindings = TRecord::GetColumnBindings(&count);
    for (DBCOUNTITEM i = 0; i < count; ++i)
        if (bindings[i].iOrdinal == nOrdinal) return bindings[i].wType == wType ? &bindings[i] : nullptr;
    return nullptr;
}

template <class TRecord>
BYTE* RecordBytes(TRecord& record) {
    return reinterpret_cast<BYTE*>(&record);
}
template <class TRecord>
const BYTE* RecordBytes(const TRecord& record) {
    return reinterpret_cast<const BYTE*>(&record);
}

// Every column null, every value zero: the start of a row to insert.
template <class TRecord>
void ClearRow(TRecord& record) {
    DBCOUNTITEM count = 0;
    const DBBINDING* bindings = TRecord::GetColumnBindings(&count);
    BYTE* bytes = RecordBytes(record);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        std::memset(bytes + bindings[i].obValue, 0, bindings[i].cbMaxLen);
        *reinterpret_cast<DBSTATUS*>(bytes + bindings[i].obStatus) = DBSTATUS_S_ISNULL;
        *reinterpret_cast<DBLENGTH*>(bytes + bindings[i].obLength) = 0;
    }
}

template <class TRecord, class TValue>
void PutFixed(TRecord& record, DBORDINAL nOrdinal, DBTYPE wType, TValue value) {
    const DBBINDING* b = ColumnBinding<TRecord>(nOrdinal, wType);
    if (!b) return;
    BYTE* bytes = RecordBytes(record);
    std::memcpy(bytes + b->obValue, &value, sizeof value);
    *reinterpret_cast<DBSTATUS*>(bytes + b->obStatus) = DBSTATUS_S_OK;
    *reinterpret_cast<DBLENGTH*>(bytes + b->obLength) = sizeof value;
}

template <class TRecord>
void PutI4(TRecord& record, DBORDINAL nOrdinal, LONG nValue) {
    PutFixed(record, nOrdinal, DBTYPE_I4, nValue);
}
template <class TRecord>
void PutR8(TRecord& record, DBORDINAL nOrdinal, double dValue) {
    PutFixed(record, nOrdinal, DBTYPE_R8, dValue);
}
// A date of 0 stays null.
template <class TRecord>
void PutDate(TRecord& record, DBORDINAL nOrdinal, double dtValue) {
    if (dtValue != 0) PutFixed(record, nOrdinal, DBTYPE_DATE, static_cast<DATE>(dtValue));
}

// Texts longer than the column are cut; the phone file's limits keep them within.
template <class TRecord>
void PutText(TRecord& record, DBORDINAL nOrdinal, const std::wstring& text) {
    const DBBINDING* b = ColumnBinding<TRecord>(nOrdinal, DBTYPE_WSTR);
    if (!b) return;
    BYTE* bytes = RecordBytes(record);
    size_t chars = std::min(text.size(), static_cast<size_t>(b->cbMaxLen / sizeof(WCHAR) - 1));
    WCHAR* value = reinterpret_cast<WCHAR*>(bytes + b->obValue);
    std::memcpy(value, text.data(), chars * sizeof(WCHAR));
    value[chars] = 0;
    *reinterpret_cast<DBSTATUS*>(bytes + b->obStatus) = DBSTATUS_S_OK;
    *reinterpret_cast<DBLENGTH*>(bytes + b->obLength) = chars * sizeof(WCHAR);
}

template <class TRecord, class TValue>
TValue GetFixed(const TRecord& record, DBORDINAL nOrdinal, DBTYPE wType) {
    const DBBINDING* b = ColumnBinding<TRecord>(nOrdinal, wType);
    TValue value{};
    if (!b) return value;
    const BYTE* bytes = RecordBytes(record);
    if (*reinterpret_cast<const DBSTATUS*>(bytes + b->obStatus) != DBSTATUS_S_OK) return value;
    std::memcpy(&value, bytes + b->obValue, sizeof value);
    return value;
}

// Null columns read as 0 or as an empty text.
template <class TRecord>
LONG GetI4(const TRecord& record, DBORDINAL nOrdinal) {
    return GetFixed<TRecord, LONG>(record, nOrdinal, DBTYPE_I4);
}
template <class TRecord>
double GetDate(const TRecord& record, DBORDINAL nOrdinal) {
    return GetFixed<TRecord, DATE>(record, nOrdinal, DBTYPE_DATE);
}
template <class TRecord>
std::wstring GetText(const TRecord& record, DBORDINAL nOrdinal) {
    const DBBINDING* b = ColumnBinding<TRecord>(nOrdinal, DBTYPE_WSTR);
    if (!b) return std::wstring();
    const BYTE* bytes = RecordBytes(record);
    DBSTATUS status = *reinterpret_cast<const DBSTATUS*>(bytes + b->obStatus);
    if (status != DBSTATUS_S_OK && status != DBSTATUS_S_TRUNCATED) return std::wstring();
    const WCHAR* value = reinterpret_cast<const WCHAR*>(bytes + b->obValue);
    size_t maxChars = b->cbMaxLen / sizeof(WCHAR);
    size_t n = 0;
    while (n < maxChars && value[n]) ++n;
    return std::wstring(value, n);
}

}  // namespace suitecommon
