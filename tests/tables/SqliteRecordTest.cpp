// The six tables over the SQLite provider: whole records, texts at and over their
// width, nulls, and the state of a freshly opened table.
#include "SqliteFixture.h"

#include <memory>

namespace {

using tables_test::FillRecord;
using tables_test::RowsetProperties;

// Each table class with its record class.
template <class T, class R>
struct Pair {
    using Table = T;
    using Record = R;
};
// Pastes the record's name from the table's: PAIR(PimMdb, CGroup) becomes Pair<PimMdb::CGroup,
// PimMdb::CGroupAccessor>.
#define PAIR(ns, T) Pair<ns::T, ns::T##Accessor>
using Tables = testing::Types<PAIR(PimMdb, CPhonebook), PAIR(PimMdb, CGroup), PAIR(PimMdb, COrganiser),
                              PAIR(MsgMdb, CSms), PAIR(MsgMdb, CMms), PAIR(SetMdb, CProfile)>;

struct TableNames {
    template <class P>
    static std::string GetName(int i) {
        // The index is the type's place in Tables, so the names must stay in that order and a new
        // table needs an entry in both lists.
        const char* names[] = {"CPhonebook", "CGroup", "COrganiser", "CSms", "CMms", "CProfile"};
        return names[i];
    }
};

// Runs each typed test once per pair, on an empty table t whose columns come from that pair's own
// record bindings.
template <class P>
class SqliteTable : public tables_test::SqliteTables {
protected:
    using Table = typename P::Table;
    using Record = typename P::Record;
    void SetUp() override {
        SqliteTables::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateTableFor<Record>(L"t");
    }
};
TYPED_TEST_SUITE(SqliteTable, Tables, TableNames);

TYPED_TEST(SqliteTable, FullRecordReadsBackEqualColumnByColumn) {
    using Table = typename TestFixture::Table;
    using Record = typename TestFixture::Record;
    RowsetProperties props;
    props.Updatable();
    Record written[2];
    {
        Table table;
        ASSERT_EQ(table.Open(this->m_session, L"t", props.Sets(), props.Count()), S_OK);
        for (int seed = 0; seed < 2; ++seed) {
            FillRecord<Record>(table, seed + 1);
            // Assigning the table to a Record keeps just its record part, a snapshot of what is
            // about to be inserted.
            written[seed] = table;
            ASSERT_EQ(table.Insert(), S_OK);
        }
    }
    Table table;
    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    for (const Record& expected : written) {
        ASSERT_EQ(table.MoveNext(), S_OK);
        tables_test::ExpectSameColumns<Record>(expected, table);
    }
    EXPECT_EQ(table.MoveNext(), DB_S_ENDOFROWSET);
}

TYPED_TEST(SqliteTable, NullInEveryColumnReadsAsNull) {
    using Table = typename TestFixture::Table;
    using Record = typename TestFixture::Record;
    // This row gets its nulls from SQL and the next one from status words, so reading nulls and
    // writing them are tested apart.
    ASSERT_EQ(this->Exec(L"INSERT INTO t DEFAULT VALUES"), S_OK);
    RowsetProperties props;
    props.Updatable();
    Table table;
    ASSERT_EQ(table.Open(this->m_session, L"t", props.Sets(), props.Count()), S_OK);
    FillRecord<Record>(table, 5);
    // The values stay filled on purpose: the null status alone must decide what is written.
    tables_test::SetAllStatus<Record>(table, DBSTATUS_S_ISNULL);
    ASSERT_EQ(table.Insert(), S_OK);
    table.Close();

    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    // The expected record is a copy taken from the table, with each column's status then set to
    // null.
    Record nulls = table;
    tables_test::SetAllStatus<Record>(nulls, DBSTATUS_S_ISNULL);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row ? "written through the record" : "written by SQL");
        tables_test::FillRecord<Record>(table, 9);  // whatever the values hold
        ASSERT_EQ(table.MoveNext(), S_OK);
        tables_test::ExpectSameColumns<Record>(nulls, table);
    }
}

// For every text column: C−1 characters read back whole; C and more come cut to
// C−1 with DBSTATUS_S_TRUNCATED and the full length in the length word.
TYPED_TEST(SqliteTable, TextsReadWholeUpToTheirWidthAndCutBeyond) {
    using Table = typename TestFixture::Table;
    using Record = typename TestFixture::Record;
    DBCOUNTITEM count = 0;
    const DBBINDING* b = Record::GetColumnBindings(&count);
    struct Case {
        DBORDINAL ordinal;
        DBLENGTH width;  // C
        DBLENGTH chars;
    };
    std::vector<Case> cases;
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        if (b[i].wType != DBTYPE_WSTR) continue;
        // The binding's size is in bytes and includes the null. A column of 102 bytes has C = 51
        // and is tried with 50, 51 and 88 characters.
        DBLENGTH c = b[i].cbMaxLen / sizeof(wchar_t);
        for (DBLENGTH chars : {c - 1, c, c + 37}) cases.push_back({b[i].iOrdinal, c, chars});
    }
    ASSERT_FALSE(cases.empty());
    auto text = [](const Case& c) {
        std::wstring s;
        // The letters depend on both the column and the position, so a text from another column or
        // one that is shifted is noticed. Column 2 starts with C, column 3 with D.
        for (DBLENGTH k = 0; k < c.chars; ++k) s += static_cast<wchar_t>(L'A' + (c.ordinal + k) % 26);
        return s;
    };
    // One row per case, with the other columns left null. The reading loop below goes through the
    // cases in the same order.
    for (const Case& c : cases)
        ASSERT_EQ(this->Exec(L"INSERT INTO t (c" + std::to_wstring(c.ordinal) + L") VALUES ('" + text(c) + L"')"),
                  S_OK);

    Table table;
    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    // The bindings' offsets count from the start of the record, which need not be where the table
    // object starts, hence the cast to Record first.
    BYTE* p = reinterpret_cast<BYTE*>(static_cast<Record*>(&table));
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.ordinal) + ", " + std::to_string(c.chars) + " characters");
        // A cut text may make the move return a success code other than S_OK. The end of the
        // rowset is a success code too, which is why the row handle is checked next.
        ASSERT_EQ(SUCCEEDED(table.MoveNext()), true);
        ASSERT_NE(table.m_hRow, DB_NULL_HROW);
        const DBBINDING* col = nullptr;
        for (DBCOUNTITEM i = 0; i < count; ++i)
            if (b[i].iOrdinal == c.ordinal) col = &b[i];
        DBSTATUS status = *reinterpret_cast<DBSTATUS*>(p + col->obStatus);
        DBLENGTH length = *reinterpret_cast<DBLENGTH*>(p + col->obLength);
        // For a text of C-1 characters this cut changes nothing; longer ones lose their tail,
        // which leaves room for the null.
        std::wstring expected = text(c).substr(0, c.width - 1);
        EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(p + col->obValue)), expected);
        EXPECT_EQ(status, c.chars < c.width ? DBSTATUS_S_OK : DBSTATUS_S_TRUNCATED);
        // The length is that of the full text even when it was cut: 88 characters give 176 bytes,
        // though just 50 of them arrive when C is 51.
        EXPECT_EQ(length, c.chars * sizeof(wchar_t));
    }
}

TYPED_TEST(SqliteTable, OpenZeroesValuesKeepsWordsAndHasNoCurrentRow) {
    using Table = typename TestFixture::Table;
    using Record = typename TestFixture::Record;
    ASSERT_EQ(this->Exec(L"INSERT INTO t (c1) VALUES (7)"), S_OK);
    Table table;
    FillRecord<Record>(table, 3);
    // A made-up status that a read would overwrite, so finding it after Open shows that the status
    // words were left alone.
    tables_test::SetAllStatus<Record>(table, 0xABCD);
    table.m_strExtra = L"kept";
    Record before = table;
    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
    EXPECT_EQ(table.m_strExtra, L"kept");
    DBCOUNTITEM count = 0;
    const DBBINDING* b = Record::GetColumnBindings(&count);
    const BYTE* now = reinterpret_cast<const BYTE*>(static_cast<Record*>(&table));
    const BYTE* old = reinterpret_cast<const BYTE*>(&before);
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        SCOPED_TRACE("column " + std::to_string(b[i].iOrdinal));
        // The whole width of the value is checked, not just its first character, since a remainder
        // behind an early null would otherwise go unseen.
        for (DBLENGTH k = 0; k < b[i].cbMaxLen; ++k) ASSERT_EQ(now[b[i].obValue + k], 0);
        EXPECT_EQ(*reinterpret_cast<const DBSTATUS*>(now + b[i].obStatus), 0xABCDu);
        EXPECT_EQ(*reinterpret_cast<const DBLENGTH*>(now + b[i].obLength),
                  *reinterpret_cast<const DBLENGTH*>(old + b[i].obLength));
    }
}

TYPED_TEST(SqliteTable, ReadOnlyRowsetRefusesChangesAndReads) {
    using Table = typename TestFixture::Table;
    using Record = typename TestFixture::Record;
    ASSERT_EQ(this->Exec(L"INSERT INTO t (c1) VALUES (7)"), S_OK);
    Table table;
    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    // Opening without properties gives a rowset without IRowsetChange; the three calls below
    // report that as E_NOINTERFACE.
    EXPECT_EQ(table.m_spRowsetChange.p, nullptr);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    // Fills the record with other values, so a change that got through in spite of the error would
    // be seen after reopening.
    FillRecord<Record>(table, 4);
    EXPECT_EQ(table.Insert(), E_NOINTERFACE);
    EXPECT_EQ(table.SetData(), E_NOINTERFACE);
    EXPECT_EQ(table.Delete(), E_NOINTERFACE);
    table.Close();
    ASSERT_EQ(table.Open(this->m_session, L"t"), S_OK);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    EXPECT_EQ(table.m_nColumn1, 7);
    // The table still has its single row, so the refused insert added nothing.
    EXPECT_EQ(table.MoveNext(), DB_S_ENDOFROWSET);
}

}  // namespace
