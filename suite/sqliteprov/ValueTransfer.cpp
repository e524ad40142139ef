#include "ValueTransfer.h"

#include <oledberr.h>
#include <msdaguid.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ColumnTypes.h"
#include "ConversionLibrary.h"
#include "DateText.h"
#include "NumberConversion.h"

namespace orvsql {

namespace {

template <class T>
T& At(BYTE* pData, DBBYTEOFFSET offset) {
    return *reinterpret_cast<T*>(pData + offset);
}

// Copies the bytes out instead of dereferencing, because the consumer chooses the offsets and a
// value may lie unaligned.
template <class T>
T ReadAt(const BYTE* pData, DBBYTEOFFSET offset) {
    T value;
    memcpy(&value, pData + offset, sizeof(T));
    return value;
}

// The length goes out only if the consumer bound it. It counts bytes and has no terminator in it.
void SetLength(const DBBINDING& b, BYTE* pData, DBLENGTH length) {
    if (b.dwPart & DBPART_LENGTH) memcpy(pData + b.obLength, &length, sizeof(length));
}

// The type a stored value converts from: its storage class's.
DBTYPE SourceType(const Cell& cell) {
    switch (cell.kind) {
    case SQLITE_INTEGER: return DBTYPE_I8;
    case SQLITE_FLOAT: return DBTYPE_R8;
    case SQLITE_TEXT: return DBTYPE_WSTR;
    // Blobs end here; ReadCell has already returned for a NULL before it asks for a source type.
    default: return DBTYPE_BYTES;
    }
}

// A date column's value as an OLE Automation date, whichever class SQLite stored it
// in: a number (a whole day is kept as INTEGER by the column's numeric affinity) or
// SQLite's own date text. False for any other value.
bool DateOfCell(const Cell& cell, double& date) {
    switch (cell.kind) {
    case SQLITE_INTEGER: date = static_cast<double>(cell.integer); return true;
    case SQLITE_FLOAT: date = cell.real; return true;
    case SQLITE_TEXT: return ParseDateText(static_cast<const wchar_t*>(cell.data), cell.bytes / sizeof(wchar_t), date);
    default: return false;
    }
}

// The byte count of UTF-16 text that fits in room bytes, never ending inside a
// surrogate pair.
DBLENGTH WholeCharacters(const void* text, DBLENGTH bytes, DBLENGTH room) {
    // Half a UTF-16 unit is of no use, so an odd byte of room is dropped: 7 bytes become 6.
    DBLENGTH fit = room - room % sizeof(wchar_t);
    if (fit >= bytes) return bytes;
    if (fit >= sizeof(wchar_t)) {
        wchar_t last = static_cast<const wchar_t*>(text)[fit / sizeof(wchar_t) - 1];
        // The last unit that fits is a high surrogate whose partner would be cut off, so it goes
        // too. The text "a" plus one pair is 6 bytes; with room for 4, only the 2 bytes of "a" are
        // kept.
        if (last >= 0xD800 && last <= 0xDBFF) fit -= sizeof(wchar_t);
    }
    return fit;
}

// Serves text with a terminator of 2 bytes and blobs with 0; a nonzero terminator also makes the
// cut respect surrogate pairs. A 10-byte text in an 8-byte buffer leaves room for 6: 6 bytes are
// copied, 2 zero bytes follow, and the status is DBSTATUS_S_TRUNCATED.
DBSTATUS CopyBytes(const void* src, DBLENGTH bytes, const DBBINDING& b, BYTE* pData, DBLENGTH terminator) {
    DBLENGTH room = b.cbMaxLen >= terminator ? b.cbMaxLen - terminator : 0;
    DBLENGTH copied = bytes <= room ? bytes : terminator ? WholeCharacters(src, bytes, room) : room;
    if (b.dwPart & DBPART_VALUE) {
        // A zero-length blob may come from SQLite with a null pointer, which must not reach
        // memcpy.
        if (copied) memcpy(pData + b.obValue, src, copied);
        if (terminator && b.cbMaxLen >= terminator) memset(pData + b.obValue + copied, 0, terminator);
    }
    // The full length is reported even after a cut, so the consumer can tell how large a buffer
    // the value needs.
    SetLength(b, pData, bytes);
    return copied < bytes ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

DBSTATUS Convert(DBTYPE srcType, const void* src, DBLENGTH srcBytes, const DBBINDING& b, BYTE* pData) {
    IDataConvert* convert = ConversionLibrary();
    if (!convert) return DBSTATUS_E_CANTCONVERTVALUE;
    DBLENGTH dstLength = 0;
    DBSTATUS status = DBSTATUS_S_OK;
    if (!(b.dwPart & DBPART_VALUE) && FixedSizeOf(b.wType) == 0) {
        // Only the length is bound. The platform's library gives an upper bound for the
        // size, so the value is converted into a scratch buffer of that size to measure it.
        DBLENGTH srcLength = srcBytes, bound = 0;
        if (FAILED(convert->GetConversionSize(srcType, b.wType, &srcLength, &bound, const_cast<void*>(src))))
            return DBSTATUS_E_CANTCONVERTVALUE;
        std::vector<BYTE> measure(bound + sizeof(wchar_t));
        HRESULT hr = convert->DataConvert(srcType, b.wType, srcBytes, &dstLength, const_cast<void*>(src),
                                          measure.data(), measure.size(), DBSTATUS_S_OK, &status, b.bPrecision,
                                          b.bScale, DBDATACONVERT_DEFAULT);
        if (FAILED(hr)) return DBSTATUS_E_CANTCONVERTVALUE;
        SetLength(b, pData, dstLength);
        return DBSTATUS_S_OK;
    }
    // A fixed-size value is converted into scratch when the consumer binds no value part.
    BYTE scratch[64];
    void* dst = (b.dwPart & DBPART_VALUE) ? pData + b.obValue : scratch;
    DBLENGTH dstMax = (b.dwPart & DBPART_VALUE) ? b.cbMaxLen : sizeof(scratch);
    HRESULT hr = convert->DataConvert(srcType, b.wType, srcBytes, &dstLength, const_cast<void*>(src), dst, dstMax,
                                      DBSTATUS_S_OK, &status, b.bPrecision, b.bScale, DBDATACONVERT_DEFAULT);
    if (FAILED(hr)) {
        // The platform's library reports an unparsable text with a status of its own;
        // the consumer gets the OLE DB one.
        return status == DBSTATUS_E_DATAOVERFLOW || status == DBSTATUS_E_SIGNMISMATCH
                   ? status
                   : static_cast<DBSTATUS>(DBSTATUS_E_CANTCONVERTVALUE);
    }
    SetLength(b, pData, dstLength);
    return status;
}

}  // namespace

// Text and blobs are not copied: the pointer belongs to SQLite and ends with the next step, reset
// or finalize of the statement. A NULL column leaves the cell at its defaults.
Cell CellFromColumn(sqlite3_stmt* stmt, int index) {
    Cell cell;
    // The type is asked before any value is fetched, since fetching can convert the column and
    // leave its reported type undefined.
    cell.kind = sqlite3_column_type(stmt, index);
    switch (cell.kind) {
    case SQLITE_INTEGER: cell.integer = sqlite3_column_int64(stmt, index); break;
    case SQLITE_FLOAT: cell.real = sqlite3_column_double(stmt, index); break;
    case SQLITE_TEXT:
        // The text is fetched before its size: the call may convert it to UTF-16, and the byte
        // count must be that of the converted form.
        cell.data = sqlite3_column_text16(stmt, index);
        cell.bytes = static_cast<DBLENGTH>(sqlite3_column_bytes16(stmt, index));
        break;
    case SQLITE_BLOB:
        cell.data = sqlite3_column_blob(stmt, index);
        cell.bytes = static_cast<DBLENGTH>(sqlite3_column_bytes(stmt, index));
        break;
    default: break;
    }
    return cell;
}

// The index is a parameter number, starting at 1, whereas CellFromColumn counts columns from 0.
// Returns SQLite's own result code.
int BindCell(sqlite3_stmt* stmt, int index, const Cell& cell) {
    switch (cell.kind) {
    case SQLITE_INTEGER: return sqlite3_bind_int64(stmt, index, cell.integer);
    case SQLITE_FLOAT: return sqlite3_bind_double(stmt, index, cell.real);
    case SQLITE_TEXT:
        // SQLite binds NULL for a null pointer whatever the length, so a cell without data gets a
        // non-null pointer to stay text. The blob case does the same.
        return sqlite3_bind_text16(stmt, index, cell.data ? cell.data : L"", static_cast<int>(cell.bytes),
                                   SQLITE_STATIC);
    case SQLITE_BLOB:
        return sqlite3_bind_blob(stmt, index, cell.data ? cell.data : "", static_cast<int>(cell.bytes), SQLITE_STATIC);
    default: return sqlite3_bind_null(stmt, index);
    }
}

// Takes a copy that outlives the cell's source. The cell must not be a View of this same object,
// because the old text and blob are cleared before the new bytes are copied.
void StoredCell::Assign(const Cell& cell) {
    // Set for a NULL cell as well, which keeps a change to NULL apart from no change at all.
    present = true;
    kind = cell.kind;
    integer = cell.integer;
    real = cell.real;
    text.clear();
    blob.clear();
    if (kind == SQLITE_TEXT) text.assign(static_cast<const wchar_t*>(cell.data), cell.bytes / sizeof(wchar_t));
    if (kind == SQLITE_BLOB) blob.assign(static_cast<const char*>(cell.data), cell.bytes);
}

// The result points into this object's text or blob, so it ends with the next Assign or with the
// object itself.
Cell StoredCell::View() const {
    Cell cell;
    cell.kind = kind;
    cell.integer = integer;
    cell.real = real;
    if (kind == SQLITE_TEXT) {
        cell.data = text.c_str();
        cell.bytes = text.size() * sizeof(wchar_t);
    } else if (kind == SQLITE_BLOB) {
        cell.data = blob.data();
        cell.bytes = blob.size();
    }
    return cell;
}

bool IsBindableType(DBTYPE type) {
    // The modifiers are bits added to a base type, so they are tested before the switch;
    // DBTYPE_WSTR | DBTYPE_BYREF is refused here.
    if (type & (DBTYPE_BYREF | DBTYPE_ARRAY | DBTYPE_VECTOR)) return false;
    switch (type) {
    case DBTYPE_EMPTY:
    case DBTYPE_NULL:
    case DBTYPE_IUNKNOWN:
    case DBTYPE_IDISPATCH:
    case DBTYPE_RESERVED: return false;
    default: return true;
    }
}

DBSTATUS ReadCell(const Cell& cell, DBTYPE columnType, const DBBINDING& b, BYTE* pData) {
    if (cell.kind == SQLITE_NULL) {
        SetLength(b, pData, 0);
        return DBSTATUS_S_ISNULL;
    }
    const bool value = (b.dwPart & DBPART_VALUE) != 0;
    double date = 0.0;
    if (columnType == DBTYPE_DATE && DateOfCell(cell, date)) {
        if (b.wType != DBTYPE_DATE && b.wType != DBTYPE_R8) return Convert(DBTYPE_DATE, &date, sizeof(date), b, pData);
        if (value) memcpy(pData + b.obValue, &date, sizeof(date));
        SetLength(b, pData, sizeof(date));
        return DBSTATUS_S_OK;
    }
    const bool number = cell.kind == SQLITE_INTEGER || cell.kind == SQLITE_FLOAT;
    if (b.wType == DBTYPE_WSTR && cell.kind == SQLITE_TEXT)
        return CopyBytes(cell.data, cell.bytes, b, pData, sizeof(wchar_t));
    if (b.wType == DBTYPE_BYTES && cell.kind == SQLITE_BLOB) return CopyBytes(cell.data, cell.bytes, b, pData, 0);
    if (number && (b.wType == DBTYPE_DATE || IsNumberType(b.wType))) {
        // A number read as a date is the OLE Automation date it stands for.
        const DBTYPE as = b.wType == DBTYPE_DATE ? static_cast<DBTYPE>(DBTYPE_R8) : b.wType;
        BYTE converted[8];
        DBLENGTH bytes = 0;
        const DBSTATUS status = cell.kind == SQLITE_INTEGER ? IntegerAs(cell.integer, as, converted, bytes)
                                                            : RealAs(cell.real, as, converted, bytes);
        if (status != DBSTATUS_S_OK) return status;
        if (value) memcpy(pData + b.obValue, converted, bytes);
        SetLength(b, pData, bytes);
        return DBSTATUS_S_OK;
    }
    if (cell.kind == SQLITE_INTEGER) return Convert(SourceType(cell), &cell.integer, sizeof(cell.integer), b, pData);
    if (cell.kind == SQLITE_FLOAT) return Convert(SourceType(cell), &cell.real, sizeof(cell.real), b, pData);
    return Convert(SourceType(cell), cell.data ? cell.data : L"", cell.bytes, b, pData);
}

namespace {

DBSTATUS TakeGivenCell(const DBBINDING& b, const BYTE* pData, DBTYPE columnType, StoredCell& scratch, Cell& cell) {
    DBSTATUS status = (b.dwPart & DBPART_STATUS) ? ReadAt<DBSTATUS>(pData, b.obStatus)
                                                 : static_cast<DBSTATUS>(DBSTATUS_S_OK);
    cell = Cell();
    if (status == DBSTATUS_S_ISNULL) return status;
    if (status == DBSTATUS_S_DEFAULT || status == DBSTATUS_S_IGNORE) return status;
    if (status != DBSTATUS_S_OK) return DBSTATUS_E_BADSTATUS;
    if (!(b.dwPart & DBPART_VALUE)) return DBSTATUS_E_UNAVAILABLE;

    const BYTE* src = pData + b.obValue;
    DBLENGTH length = (b.dwPart & DBPART_LENGTH) ? ReadAt<DBLENGTH>(pData, b.obLength) : 0;
    switch (b.wType) {
    case DBTYPE_WSTR: {
        DBLENGTH maxChars = b.cbMaxLen / sizeof(wchar_t);
        DBLENGTH chars = 0;
        if (b.dwPart & DBPART_LENGTH) {
            chars = length / sizeof(wchar_t);
            if (chars > maxChars) return DBSTATUS_E_CANTCONVERTVALUE;
        } else {
            while (chars < maxChars && ReadAt<wchar_t>(src, chars * sizeof(wchar_t)) != L'\0') ++chars;
        }
        cell.kind = SQLITE_TEXT;
        cell.data = src;
        cell.bytes = chars * sizeof(wchar_t);
        return DBSTATUS_S_OK;
    }
    case DBTYPE_BYTES:
        cell.kind = SQLITE_BLOB;
        cell.data = src;
        cell.bytes = (b.dwPart & DBPART_LENGTH) ? length : b.cbMaxLen;
        return cell.bytes <= b.cbMaxLen ? DBSTATUS_S_OK : DBSTATUS_E_CANTCONVERTVALUE;
    case DBTYPE_I1:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<signed char>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_UI1:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<BYTE>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_I2:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<SHORT>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_UI2:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<USHORT>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_BOOL:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<VARIANT_BOOL>(src, 0) ? 1 : 0;
        return DBSTATUS_S_OK;
    case DBTYPE_I4:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<LONG>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_UI4:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<ULONG>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_I8:
        cell.kind = SQLITE_INTEGER;
        cell.integer = ReadAt<LONGLONG>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_R4:
        cell.kind = SQLITE_FLOAT;
        cell.real = ReadAt<float>(src, 0);
        return DBSTATUS_S_OK;
    case DBTYPE_R8:
    case DBTYPE_DATE:
        cell.kind = SQLITE_FLOAT;
        cell.real = ReadAt<double>(src, 0);
        return DBSTATUS_S_OK;
    default: break;
    }

    // Anything else goes through the conversion library into the column's own type.
    IDataConvert* convert = ConversionLibrary();
    if (!convert) return DBSTATUS_E_CANTCONVERTVALUE;
    DBTYPE target;
    switch (columnType) {
    case DBTYPE_R8:
    case DBTYPE_DATE: target = columnType; break;
    case DBTYPE_WSTR:
    case DBTYPE_BYTES: target = columnType; break;
    default: target = DBTYPE_I8; break;
    }
    DBLENGTH srcLength = (b.dwPart & DBPART_LENGTH) ? length : b.cbMaxLen;
    DBLENGTH dstLength = 0;
    DBSTATUS dstStatus = DBSTATUS_S_OK;
    if (target == DBTYPE_WSTR || target == DBTYPE_BYTES) {
        DBLENGTH needed = 0;
        if (FAILED(convert->GetConversionSize(b.wType, target, &srcLength, &needed, const_cast<BYTE*>(src))))
            return DBSTATUS_E_CANTCONVERTVALUE;
        scratch.text.assign(needed / sizeof(wchar_t) + 1, L'\0');
        HRESULT hr = convert->DataConvert(b.wType, target, srcLength, &dstLength, const_cast<BYTE*>(src),
                                          &scratch.text[0], scratch.text.size() * sizeof(wchar_t), DBSTATUS_S_OK,
                                          &dstStatus, b.bPrecision, b.bScale, DBDATACONVERT_DEFAULT);
        if (FAILED(hr) || dstStatus != DBSTATUS_S_OK) return DBSTATUS_E_CANTCONVERTVALUE;
        cell.kind = target == DBTYPE_WSTR ? SQLITE_TEXT : SQLITE_BLOB;
        cell.data = scratch.text.c_str();
        cell.bytes = dstLength;
        return DBSTATUS_S_OK;
    }
    void* dst = target == DBTYPE_I8 ? static_cast<void*>(&cell.integer) : static_cast<void*>(&cell.real);
    HRESULT hr = convert->DataConvert(b.wType, target, srcLength, &dstLength, const_cast<BYTE*>(src), dst, 8,
                                      DBSTATUS_S_OK, &dstStatus, b.bPrecision, b.bScale, DBDATACONVERT_DEFAULT);
    if (FAILED(hr) || dstStatus != DBSTATUS_S_OK) return DBSTATUS_E_CANTCONVERTVALUE;
    cell.kind = target == DBTYPE_I8 ? static_cast<int>(SQLITE_INTEGER) : static_cast<int>(SQLITE_FLOAT);
    return DBSTATUS_S_OK;
}

}  // namespace

DBSTATUS TakeCell(const DBBINDING& b, const BYTE* pData, DBTYPE columnType, StoredCell& scratch, Cell& cell) {
    const DBSTATUS status = TakeGivenCell(b, pData, columnType, scratch, cell);
    if (status == DBSTATUS_S_OK && cell.kind == SQLITE_FLOAT && std::isnan(cell.real)) {
        cell = Cell();
        return DBSTATUS_E_CANTCONVERTVALUE;
    }
    return status;
}

}  // namespace orvsql
