#include "NumberConversion.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace orvsql {

namespace {

enum class Kind { Signed, Unsigned, Real, Bool };

struct NumberType {
    DBTYPE type;
    Kind kind;
    DBLENGTH bytes;
    double low, high;  // the type's range; for the 64-bit integers high is the first value past it
};

// 2^63 and 2^64 are the first doubles past the 64-bit ranges.
const double kTwo63 = 9223372036854775808.0;
const double kTwo64 = 18446744073709551616.0;

// clang-format off
const NumberType kNumberTypes[] = {
    {DBTYPE_I1,   Kind::Signed,   1, -128.0,       127.0},
    {DBTYPE_I2,   Kind::Signed,   2, -32768.0,     32767.0},
    {DBTYPE_I4,   Kind::Signed,   4, -2147483648.0, 2147483647.0},
    {DBTYPE_I8,   Kind::Signed,   8, -kTwo63,      kTwo63},
    {DBTYPE_UI1,  Kind::Unsigned, 1, 0.0,          255.0},
    {DBTYPE_UI2,  Kind::Unsigned, 2, 0.0,          65535.0},
    {DBTYPE_UI4,  Kind::Unsigned, 4, 0.0,          4294967295.0},
    {DBTYPE_UI8,  Kind::Unsigned, 8, 0.0,          kTwo64},
    {DBTYPE_R4,   Kind::Real,     4, -FLT_MAX,     FLT_MAX},
    {DBTYPE_R8,   Kind::Real,     8, -DBL_MAX,     DBL_MAX},
    {DBTYPE_BOOL, Kind::Bool,     2, 0.0,          0.0},
};
// clang-format on

const NumberType* Find(DBTYPE type) {
    for (const NumberType& t : kNumberTypes)
        if (t.type == type) return &t;
    return nullptr;
}

// The low bytes of a two's-complement value are the value in every narrower integer type.
void StoreInteger(unsigned long long bits, const NumberType& t, void* out) {
    switch (t.bytes) {
    case 1: {
        BYTE v = static_cast<BYTE>(bits);
        memcpy(out, &v, 1);
        break;
    }
    case 2: {
        USHORT v = static_cast<USHORT>(bits);
        memcpy(out, &v, 2);
        break;
    }
    case 4: {
        ULONG v = static_cast<ULONG>(bits);
        memcpy(out, &v, 4);
        break;
    }
    default: memcpy(out, &bits, 8); break;
    }
}

DBSTATUS StoreReal(double value, const NumberType& t, void* out) {
    if (std::isfinite(value) && (value < t.low || value > t.high)) return DBSTATUS_E_DATAOVERFLOW;
    if (t.bytes == 4) {
        float f = static_cast<float>(value);
        memcpy(out, &f, 4);
    } else {
        memcpy(out, &value, 8);
    }
    return DBSTATUS_S_OK;
}

void StoreBool(bool value, void* out) {
    VARIANT_BOOL v = value ? VARIANT_TRUE : VARIANT_FALSE;
    memcpy(out, &v, sizeof(v));
}

}  // namespace

bool IsNumberType(DBTYPE type) { return Find(type) != nullptr; }

DBSTATUS IntegerAs(sqlite3_int64 value, DBTYPE type, void* out, DBLENGTH& bytes) {
    const NumberType* t = Find(type);
    if (!t) return DBSTATUS_E_CANTCONVERTVALUE;
    bytes = t->bytes;
    switch (t->kind) {
    case Kind::Real: return StoreReal(static_cast<double>(value), *t, out);
    case Kind::Bool: StoreBool(value != 0, out); return DBSTATUS_S_OK;
    case Kind::Unsigned:
        if (value < 0) return DBSTATUS_E_SIGNMISMATCH;
        if (t->bytes < 8 && static_cast<double>(value) > t->high) return DBSTATUS_E_DATAOVERFLOW;
        break;
    case Kind::Signed:
        if (t->bytes < 8 && (static_cast<double>(value) < t->low || static_cast<double>(value) > t->high))
            return DBSTATUS_E_DATAOVERFLOW;
        break;
    }
    StoreInteger(static_cast<unsigned long long>(value), *t, out);
    return DBSTATUS_S_OK;
}

DBSTATUS RealAs(double value, DBTYPE type, void* out, DBLENGTH& bytes) {
    const NumberType* t = Find(type);
    if (!t) return DBSTATUS_E_CANTCONVERTVALUE;
    bytes = t->bytes;
    if (t->kind == Kind::Real) return StoreReal(value, *t, out);
    if (t->kind == Kind::Bool) {
        StoreBool(value != 0.0, out);
        return DBSTATUS_S_OK;
    }
    if (std::isnan(value)) return DBSTATUS_E_CANTCONVERTVALUE;
    const double whole = std::nearbyint(value);
    if (t->kind == Kind::Unsigned && whole < 0) return DBSTATUS_E_SIGNMISMATCH;
    // The 64-bit ends are the first values past the range; the narrower ones lie inside.
    const bool past = t->bytes == 8 ? whole < t->low || whole >= t->high : whole < t->low || whole > t->high;
    if (past) return DBSTATUS_E_DATAOVERFLOW;
    const unsigned long long bits = t->kind == Kind::Unsigned
                                        ? static_cast<unsigned long long>(whole)
                                        : static_cast<unsigned long long>(static_cast<long long>(whole));
    StoreInteger(bits, *t, out);
    return DBSTATUS_S_OK;
}

}  // namespace orvsql
