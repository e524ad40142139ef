// The column and accessor maps and CDBPropSet: what each documented entry binds, and
// the properties a set hands to a provider.
#include <atldbcli.h>
#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Binds a bookmark and six columns, each through a different entry macro, so one map shows what
// each form produces. Column 6 reuses the length member of column 5 and the status member of
// column 2; the bindings are only inspected here, never used for a fetch that would overwrite one
// with the other.
class CMapped {
public:
    CBookmark<8> m_bookmark;
    LONG m_nId;
    WCHAR m_szName[10];
    DBLENGTH m_nNameLength;
    DBSTATUS m_nNameStatus;
    DATE m_dtWhen;
    DBSTATUS m_nWhenStatus;
    char m_szCode[4];
    double m_dblRate;
    DBLENGTH m_nRateLength;
    BYTE m_rgRaw[6];

    BEGIN_COLUMN_MAP(CMapped)
        BOOKMARK_ENTRY(m_bookmark)
        COLUMN_ENTRY(1, m_nId)
        COLUMN_ENTRY_LENGTH_STATUS(2, m_szName, m_nNameLength, m_nNameStatus)
        COLUMN_ENTRY_TYPE_STATUS(3, DBTYPE_DATE, m_nWhenStatus, m_dtWhen)
        COLUMN_ENTRY_TYPE_SIZE(4, DBTYPE_STR, 3, m_szCode)
        COLUMN_ENTRY_LENGTH(5, m_dblRate, m_nRateLength)
        COLUMN_ENTRY_EX(6, DBTYPE_BYTES, 5, 0, 0, m_rgRaw, m_nRateLength, m_nNameStatus)
    END_COLUMN_MAP()
};

// Offsets taken from an object, independently of the map.
#define AT(member) static_cast<DBBYTEOFFSET>(reinterpret_cast<BYTE*>(&record.member) - reinterpret_cast<BYTE*>(&record))

TEST(ColumnMapTest, EachEntryBindsItsPartsTypeAndWidth) {
    CMapped record;
    // The entry binds the bytes the bookmark stores, which need not start at the address of the
    // member itself, so this offset comes from GetBuffer and not from AT.
    const DBBYTEOFFSET bookmarkValue = static_cast<DBBYTEOFFSET>(record.m_bookmark.GetBuffer() -
                                                                 reinterpret_cast<BYTE*>(&record));
    // Rows stand in map order and are compared by index. An offset of 0 for length or status goes
    // with a part that dwPart leaves out. Widths are in bytes: m_szName gives 10 WCHARs of 2
    // bytes, so 20, while columns 4 and 6 take the size written in their entry, 3 and 5, not the 4
    // and 6 bytes of their arrays.
    struct Expected {
        DBORDINAL ordinal;
        DBTYPE type;
        DBLENGTH width;
        DBPART parts;
        DBBYTEOFFSET value, length, status;
    } expected[] = {
        {0, DBTYPE_BYTES, 8, DBPART_VALUE, bookmarkValue, 0, 0},
        {1, DBTYPE_I4, 4, DBPART_VALUE, AT(m_nId), 0, 0},
        {2, DBTYPE_WSTR, 20, DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS, AT(m_szName), AT(m_nNameLength),
         AT(m_nNameStatus)},
        {3, DBTYPE_DATE, 8, DBPART_VALUE | DBPART_STATUS, AT(m_dtWhen), 0, AT(m_nWhenStatus)},
        {4, DBTYPE_STR, 3, DBPART_VALUE, AT(m_szCode), 0, 0},
        {5, DBTYPE_R8, 8, DBPART_VALUE | DBPART_LENGTH, AT(m_dblRate), AT(m_nRateLength), 0},
        {6, DBTYPE_BYTES, 5, DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS, AT(m_rgRaw), AT(m_nRateLength),
         AT(m_nNameStatus)},
    };
    DBCOUNTITEM count = 0;
    const DBBINDING* b = CMapped::GetColumnBindings(&count);
    // Stops the test on a mismatch, since the loop below indexes expected up to the count the map
    // returned.
    ASSERT_EQ(count, sizeof expected / sizeof expected[0]);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(b[i].iOrdinal, e.ordinal) << i;
        EXPECT_EQ(b[i].wType, e.type) << i;
        EXPECT_EQ(b[i].cbMaxLen, e.width) << i;
        EXPECT_EQ(b[i].dwPart, e.parts) << i;
        EXPECT_EQ(b[i].obValue, e.value) << i;
        EXPECT_EQ(b[i].obLength, e.length) << i;
        EXPECT_EQ(b[i].obStatus, e.status) << i;
        EXPECT_EQ(b[i].dwMemOwner, static_cast<DWORD>(DBMEMOWNER_CLIENTOWNED)) << i;
        EXPECT_EQ(b[i].eParamIO, static_cast<DBPARAMIO>(DBPARAMIO_NOTPARAM)) << i;
    }
}

// Accessor 0 binds one column and is fetched automatically, 1 lists its columns against ordinal
// order and shares m_nId with 0, and 2 binds nothing.
class CSplit {
public:
    LONG m_nId;
    WCHAR m_szNote[20];

    BEGIN_ACCESSOR_MAP(CSplit, 3)
        BEGIN_ACCESSOR(0, true)
            COLUMN_ENTRY(1, m_nId)
        END_ACCESSOR()
        BEGIN_ACCESSOR(1, false)
            COLUMN_ENTRY(2, m_szNote)
            COLUMN_ENTRY(1, m_nId)
        END_ACCESSOR()
        BEGIN_ACCESSOR(2, false)
        END_ACCESSOR()
    END_ACCESSOR_MAP()
};

TEST(ColumnMapTest, AccessorMapKeepsEachAccessorsColumnsAndKind) {
    EXPECT_EQ(CSplit::AccessorMapSize(), 3u);
    struct Expected {
        ULONG accessor;
        bool bAuto;
        DBCOUNTITEM count;
        // Accessor 1 expects 2 here, since bindings follow the order of the entries and not the
        // ordinals. The 0 of the empty accessor is never compared.
        DBORDINAL firstOrdinal;
    } expected[] = {{0, true, 1, 1}, {1, false, 2, 2}, {2, false, 0, 0}};
    for (const Expected& e : expected) {
        // Both outputs start with values that must be wrong, 99 and the opposite flag, so a call
        // that leaves one unwritten fails.
        DBCOUNTITEM count = 99;
        bool bAuto = !e.bAuto;
        const DBBINDING* b = CSplit::GetAccessorBindings(e.accessor, &count, &bAuto);
        EXPECT_EQ(count, e.count) << e.accessor;
        EXPECT_EQ(bAuto, e.bAuto) << e.accessor;
        if (count) {
            EXPECT_EQ(b[0].iOrdinal, e.firstOrdinal) << e.accessor;
        }
    }
    DBCOUNTITEM count = 99;
    // Index 3 is one past the last accessor: the result is null, the count is reset to 0, and the
    // flag pointer may be null.
    EXPECT_EQ(CSplit::GetAccessorBindings(3, &count, nullptr), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(CDBPropSetTest, PropertiesKeepTheirTypesAndCopiesOwnTheirValues) {
    CDBPropSet set(DBPROPSET_DBINIT);
    ASSERT_TRUE(set.AddProperty(DBPROP_INIT_DATASOURCE, L"file.db"));
    ASSERT_TRUE(set.AddProperty(DBPROP_AUTH_USERID, "narrow"));
    // The cast picks the short overload and so VT_I2; the long literal in the next call gives
    // VT_I4.
    ASSERT_TRUE(set.AddProperty(DBPROP_INIT_PROMPT, static_cast<short>(4)));
    ASSERT_TRUE(set.AddProperty(DBPROP_INIT_TIMEOUT, 30L, DBPROPOPTIONS_OPTIONAL));
    ASSERT_TRUE(set.AddProperty(DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, false));
    ASSERT_EQ(set.cProperties, 5u);
    struct Expected {
        DBPROPID id;
        VARTYPE vt;
        DBPROPOPTIONS options;
    } expected[] = {
        {DBPROP_INIT_DATASOURCE, VT_BSTR, DBPROPOPTIONS_REQUIRED},
        {DBPROP_AUTH_USERID, VT_BSTR, DBPROPOPTIONS_REQUIRED},
        {DBPROP_INIT_PROMPT, VT_I2, DBPROPOPTIONS_REQUIRED},
        {DBPROP_INIT_TIMEOUT, VT_I4, DBPROPOPTIONS_OPTIONAL},
        {DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, VT_BOOL, DBPROPOPTIONS_REQUIRED},
    };
    for (ULONG i = 0; i < set.cProperties; ++i) {
        EXPECT_EQ(set.rgProperties[i].dwPropertyID, expected[i].id) << i;
        EXPECT_EQ(set.rgProperties[i].vValue.vt, expected[i].vt) << i;
        EXPECT_EQ(set.rgProperties[i].dwOptions, expected[i].options) << i;
    }
    EXPECT_STREQ(set.rgProperties[1].vValue.bstrVal, L"narrow");
    EXPECT_EQ(set.rgProperties[4].vValue.boolVal, VARIANT_FALSE);

    CDBPropSet copy(set);
    EXPECT_TRUE(IsEqualGUID(copy.guidPropertySet, DBPROPSET_DBINIT));
    ASSERT_EQ(copy.cProperties, 5u);
    // Each set frees its own strings, so the copy needs a BSTR of its own; a shared pointer would
    // be freed twice.
    EXPECT_NE(copy.rgProperties[0].vValue.bstrVal, set.rgProperties[0].vValue.bstrVal);
    EXPECT_STREQ(copy.rgProperties[0].vValue.bstrVal, L"file.db");
    // Assigning an empty set must drop the five properties held so far.
    copy = CDBPropSet(DBPROPSET_ROWSET);
    EXPECT_EQ(copy.cProperties, 0u);
}

TEST(CDBPropSetTest, AnArrayOfSetsIsAnArrayOfDBPROPSET) {
    CDBPropSet sets[2] = {CDBPropSet(DBPROPSET_DBINIT), CDBPropSet(DBPROPSET_ROWSET)};
    sets[1].AddProperty(DBPROP_BOOKMARKS, true);
    // A DBPROPSET pointer steps by sizeof(DBPROPSET), so plain[1] meets the second set only while
    // CDBPropSet adds no data members or virtual functions to its base.
    DBPROPSET* plain = sets;
    EXPECT_EQ(plain[1].cProperties, 1u);
    EXPECT_TRUE(IsEqualGUID(plain[1].guidPropertySet, DBPROPSET_ROWSET));
}

}  // namespace
