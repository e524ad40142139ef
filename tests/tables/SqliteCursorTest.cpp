// Dates, doubles and the cursor operations of the table classes over the SQLite
// provider: moves past either end, reopening, bookmarks, ratios, finds and
// deferred changes.
#include "SqliteFixture.h"

namespace {

using tables_test::RowsetProperties;

// Gives each test a table named groups with five rows, inserted so that the row at position n has
// id n, the name g followed by n, and nulls in its last two columns. The tests lean on this: a
// move to id 4 is a move to the fourth row.
class SqliteCursor : public tables_test::SqliteTables {
protected:
    void SetUp() override {
        SqliteTables::SetUp();
        // ASSERT macros and GTEST_SKIP leave just the function they stand in, so control returns
        // here even when the base SetUp gave up. Without this check the statements below would run
        // on a session that was never opened.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateTableFor<PimMdb::CGroupAccessor>(L"groups");
        for (int id = 1; id <= 5; ++id)
            ASSERT_EQ(Exec(L"INSERT INTO groups VALUES (" + std::to_wstring(id) + L", 'g" + std::to_wstring(id) +
                           L"', NULL, NULL)"),
                      S_OK);
    }

    // Sets column 1 and 2 of the group record with their words.
    static void SetGroup(PimMdb::CGroup& table, LONG id, const wchar_t* name) {
        // Fills what an Insert or SetData sends: values, lengths and status words together. The
        // status words matter as much as the values, because the record still holds those of the
        // last row read, or whatever they were before Open. The name has to fit column 2 together
        // with its null.
        table.m_nColumn1 = id;
        wcscpy(table.m_szColumn2, name);
        table.m_dwColumn1Status = table.m_dwColumn2Status = DBSTATUS_S_OK;
        // The length counts bytes without the terminating null: ten has three characters, so with
        // two-byte characters the word is 6.
        table.m_dwColumn2Length = static_cast<DBLENGTH>(wcslen(name) * sizeof(wchar_t));
        // Columns 3 and 4 are marked null, so texts left in the record by an earlier read are not
        // written again.
        table.m_dwColumn3Status = table.m_dwColumn4Status = DBSTATUS_S_ISNULL;
    }

    // Reads the ids through a rowset of its own, in the order the provider returns them. It
    // therefore shows what has reached the database, not what another open table still holds back.
    // The loop ends at the first result other than S_OK, so a failed move would show up as a list
    // that is too short.
    std::vector<LONG> Ids() {
        PimMdb::CGroup table;
        std::vector<LONG> ids;
        // An EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(table.Open(m_session, L"groups"), S_OK);
        while (table.MoveNext() == S_OK) ids.push_back(table.m_nColumn1);
        return ids;
    }
};

TEST_F(SqliteCursor, DatesAndDoublesKeepTheirValues) {
    CreateTableFor<PimMdb::COrganiserAccessor>(L"org");
    // A DATE is a double counting days from 30 December 1899, with the time as its fraction. 1.5
    // is noon on the 31st, -1.25 is six in the morning on the 29th, and 45000.999988426 is one
    // second before midnight. 0.1 and 1e-300 would change if the numbers went through a text with
    // too few digits.
    struct Case {
        DATE date;
        double number;
    } cases[] = {{0.0, 0.1}, {1.5, -2.75}, {-1.25, 1e-300}, {45000.999988426, 3.141592653589793}};
    RowsetProperties props;
    // Insert needs IRowsetChange, which a rowset opened without properties does not offer.
    props.Updatable();
    {
        PimMdb::COrganiser table;
        ASSERT_EQ(table.Open(m_session, L"org", props.Sets(), props.Count()), S_OK);
        for (const Case& c : cases) {
            tables_test::FillRecord<PimMdb::COrganiserAccessor>(table, 1);
            // These assignments come after FillRecord so that they are what the insert writes.
            // Column 7 gets a date too, but its status is set to null below, and the status has to
            // win.
            table.m_dtColumn6 = table.m_dtColumn7 = table.m_dtColumn11 = c.date;
            table.m_dblColumn9 = c.number;
            table.m_dwColumn7Status = DBSTATUS_S_ISNULL;
            ASSERT_EQ(table.Insert(), S_OK);
        }
    }
    // A second table object reads the rows back, so the values compared come from the database and
    // not from the record that wrote them. The rows are expected in the order of the inserts.
    PimMdb::COrganiser table;
    ASSERT_EQ(table.Open(m_session, L"org"), S_OK);
    for (const Case& c : cases) {
        ASSERT_EQ(table.MoveNext(), S_OK);
        // Dates and doubles are compared for exact equality, not nearness: they must come back
        // without losing a single bit of precision.
        EXPECT_EQ(table.m_dtColumn6, c.date);
        EXPECT_EQ(table.m_dtColumn11, c.date);
        EXPECT_EQ(table.m_dblColumn9, c.number);
        EXPECT_EQ(table.m_dwColumn7Status, DBSTATUS_S_ISNULL);
        EXPECT_EQ(table.m_dwColumn6Status, DBSTATUS_S_OK);
    }
}

TEST_F(SqliteCursor, SmsDateColumnsAreIndependent) {
    CreateTableFor<MsgMdb::CSmsAccessor>(L"sms");
    RowsetProperties props;
    props.Updatable();
    {
        MsgMdb::CSms table;
        ASSERT_EQ(table.Open(m_session, L"sms", props.Sets(), props.Count()), S_OK);
        tables_test::FillRecord<MsgMdb::CSmsAccessor>(table, 2);
        // One date column is null and its neighbour holds a value, so a status or value that was
        // bound to the wrong one of the two shows up after reading.
        table.m_dwColumn5Status = DBSTATUS_S_ISNULL;
        table.m_dtColumn6 = 1.5;
        ASSERT_EQ(table.Insert(), S_OK);
    }
    MsgMdb::CSms table;
    ASSERT_EQ(table.Open(m_session, L"sms"), S_OK);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    EXPECT_EQ(table.m_dwColumn5Status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(table.m_dwColumn6Status, DBSTATUS_S_OK);
    EXPECT_EQ(table.m_dtColumn6, 1.5);
}

TEST_F(SqliteCursor, MovesPastEitherEndLeaveNoCurrentRow) {
    RowsetProperties props;
    // In OLE DB a negative offset, as needed to reach the last row from the end, requires the
    // first property, and a negative row count, as in a move to the previous row, requires the
    // second.
    props.Set(DBPROP_CANSCROLLBACKWARDS).Set(DBPROP_CANFETCHBACKWARDS);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    struct Step {
        const char* move;
        HRESULT (PimMdb::CGroup::*fn)();
        HRESULT hr;
        // A 0 means that the move should leave no current row; the loop then checks the row handle
        // instead of the id.
        LONG id;
    } steps[] = {
        {"MoveLast", &PimMdb::CGroup::MoveLast, S_OK, 5},
        {"MoveNext", &PimMdb::CGroup::MoveNext, DB_S_ENDOFROWSET, 0},
        {"MoveFirst", &PimMdb::CGroup::MoveFirst, S_OK, 1},
        {"MovePrev", &PimMdb::CGroup::MovePrev, DB_S_ENDOFROWSET, 0},
        {"MoveLast", &PimMdb::CGroup::MoveLast, S_OK, 5},
        {"MovePrev", &PimMdb::CGroup::MovePrev, S_OK, 4},
    };
    // The steps share one cursor, so their order counts. MoveNext runs off the end only because
    // MoveLast came before it, and the MoveFirst and MoveLast that follow show that the table
    // recovers from either end.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.move);
        EXPECT_EQ((table.*s.fn)(), s.hr);
        if (s.id) EXPECT_EQ(table.m_nColumn1, s.id);
        else EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
    }
    EXPECT_EQ(table.MoveFirst(), S_OK);
    // The first argument is the number of rows to pass over: from row 1 it skips 2 and 3 and
    // fetches 4.
    EXPECT_EQ(table.MoveNext(2, true), S_OK);
    EXPECT_EQ(table.m_nColumn1, 4);
}

TEST_F(SqliteCursor, OpeningAMissingTableFailsAndLeavesTheTableClosed) {
    PimMdb::CGroup table;
    // Each name must be looked up as one identifier, quotes and semicolon included. The second
    // would end a quoted name and begin a new statement if it were pasted into SQL as it stands;
    // the five ids counted after the loop show that the table groups survived.
    for (const wchar_t* name : {L"missing", L"groups\" ; DROP TABLE groups; --", L"groups'"}) {
        EXPECT_EQ(table.Open(m_session, name), DB_E_NOTABLE) << name;
        EXPECT_EQ(table.m_spRowset.p, nullptr);
        EXPECT_EQ(table.GetNumAccessors(), 0u);
    }
    EXPECT_EQ(Ids().size(), 5u);
}

TEST_F(SqliteCursor, CloseAndOpenAgainStartsOver) {
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups"), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    table.Close();
    EXPECT_EQ(table.m_spRowset.p, nullptr);
    EXPECT_EQ(table.m_nColumn1, 0);
    // A closed table answers a move with E_FAIL, after Close has already set the values back to
    // zero.
    EXPECT_EQ(table.MoveNext(), E_FAIL);
    ASSERT_EQ(table.Open(m_session, L"groups"), S_OK);
    // The new rowset starts before its first row, so this move reads id 1 and not 3, where the
    // earlier cursor would have gone on.
    ASSERT_EQ(table.MoveNext(), S_OK);
    EXPECT_EQ(table.m_nColumn1, 1);
    EXPECT_STREQ(table.m_szColumn2, L"g1");
}

TEST_F(SqliteCursor, ChangesAndDeletesReachTheTable) {
    RowsetProperties props;
    // DBPROP_IRowsetUpdate is not requested here, so each change is written at once and needs no
    // call of Update.
    props.Updatable();
    {
        PimMdb::CGroup table;
        ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
        ASSERT_EQ(table.MoveFirst(), S_OK);
        ASSERT_EQ(table.Delete(), S_OK);
        // Moving on from a row that was just deleted must still land on the next one, id 2, which
        // then becomes 20.
        ASSERT_EQ(table.MoveNext(), S_OK);
        SetGroup(table, 20, L"twenty");
        ASSERT_EQ(table.SetData(), S_OK);
        SetGroup(table, 6, L"six");
        // The second argument asks for the new row's handle, which makes the inserted row current.
        ASSERT_EQ(table.Insert(0, true), S_OK);
        EXPECT_NE(table.m_hRow, DB_NULL_HROW);
    }
    // Row 1 is gone, the row changed from 2 to 20 keeps its place although its id is now the
    // largest, and the inserted row comes last.
    EXPECT_EQ(Ids(), (std::vector<LONG>{20, 3, 4, 5, 6}));
}

TEST_F(SqliteCursor, BookmarksReturnToTheirRow) {
    RowsetProperties props;
    props.Set(DBPROP_BOOKMARKS).Set(DBPROP_IRowsetLocate).Set(DBPROP_CANSCROLLBACKWARDS);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    CBookmark<> second, fourth;
    ASSERT_EQ(table.MoveNext(), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    ASSERT_EQ(table.GetBookmark(&second), S_OK);
    CBookmark<4> tooSmall;  // the provider's bookmarks have 8 bytes
    // A bookmark that does not fit must fail with an error rather than come back cut short, since
    // a shortened one could not lead back to its row.
    EXPECT_EQ(table.GetBookmark(&tooSmall), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_EQ(table.MoveNext(2, true), S_OK);
    ASSERT_EQ(table.m_nColumn1, 5);
    // The number is an offset from the bookmarked row and not from the current one: the cursor is
    // on 5, and row 2 plus 2 gives 4.
    ASSERT_EQ(table.MoveToBookmark(second, 2), S_OK);
    EXPECT_EQ(table.m_nColumn1, 4);
    ASSERT_EQ(table.GetBookmark(&fourth), S_OK);
    ASSERT_EQ(table.MoveToBookmark(second), S_OK);
    EXPECT_EQ(table.m_nColumn1, 2);

    // Starts with a value that neither comparison expects, so a call that leaves it unwritten
    // cannot pass.
    DBCOMPARE comparison = DBCOMPARE_NOTCOMPARABLE;
    ASSERT_EQ(table.Compare(second, fourth, &comparison), S_OK);
    EXPECT_EQ(comparison, static_cast<DBCOMPARE>(DBCOMPARE_LT));
    ASSERT_EQ(table.Compare(fourth, fourth, &comparison), S_OK);
    EXPECT_EQ(comparison, static_cast<DBCOMPARE>(DBCOMPARE_EQ));

    // The standard bookmarks name the first and last row without a prior GetBookmark. The skip
    // counts from there: the first row plus 2 is id 3, the last row minus 1 is id 4.
    struct Case {
        BYTE standard;
        LONG skip;
        LONG id;
    } cases[] = {{DBBMK_FIRST, 0, 1}, {DBBMK_FIRST, 2, 3}, {DBBMK_LAST, 0, 5}, {DBBMK_LAST, -1, 4}};
    for (const Case& c : cases) {
        CBookmark<> standard(c.standard);
        ASSERT_EQ(table.MoveToBookmark(standard, c.skip), S_OK);
        EXPECT_EQ(table.m_nColumn1, c.id);
    }
}

TEST_F(SqliteCursor, IsSameRowTellsRowsApart) {
    RowsetProperties props;
    props.Set(DBPROP_BOOKMARKS).Set(DBPROP_IRowsetLocate).Set(DBPROP_IRowsetIdentity);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    CBookmark<> second;
    ASSERT_EQ(table.GetBookmark(&second), S_OK);
    HROW held = table.m_hRow;
    // A move gives back the table's own reference to the current row. This extra one keeps the
    // copied handle valid across the moves below, and the ReleaseRows at the end of the test pairs
    // with it.
    ASSERT_EQ(table.AddRefRows(), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    // S_FALSE is a success code, so SUCCEEDED could not tell the two answers apart; the exact
    // value is compared.
    EXPECT_EQ(table.IsSameRow(held), S_FALSE);
    ASSERT_EQ(table.MoveToBookmark(second), S_OK);
    // The row is reached again through its bookmark, so its handle need not equal the held one.
    // The comparison is of the rows, not of the handle values.
    EXPECT_EQ(table.IsSameRow(held), S_OK);
    table.m_spRowset->ReleaseRows(1, &held, nullptr, nullptr, nullptr);
}

TEST_F(SqliteCursor, RatiosAndApproximatePositions) {
    RowsetProperties props;
    props.Set(DBPROP_BOOKMARKS).Set(DBPROP_IRowsetScroll);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    // The ratio times the row count, rounded down, gives a position counted from zero. With five
    // rows 2/5 gives position 2, which is id 3, and 1/2 gives 2.5, which is also position 2.
    struct Case {
        ULONG numerator, denominator;
        LONG id;
    } cases[] = {{0, 5, 1}, {2, 5, 3}, {4, 5, 5}, {1, 2, 3}};
    for (const Case& c : cases) {
        ASSERT_EQ(table.MoveToRatio(c.numerator, c.denominator), S_OK);
        EXPECT_EQ(table.m_nColumn1, c.id) << c.numerator << "/" << c.denominator;
    }
    // 5/5 gives position 5, one past the last row at position 4, so the move ends without a
    // current row.
    EXPECT_EQ(table.MoveToRatio(5, 5), DB_S_ENDOFROWSET);
    EXPECT_EQ(table.m_hRow, DB_NULL_HROW);

    ASSERT_EQ(table.MoveToRatio(3, 5), S_OK);
    CBookmark<> here;
    ASSERT_EQ(table.GetBookmark(&here), S_OK);
    DBCOUNTITEM position = 0, rows = 0;
    ASSERT_EQ(table.GetApproximatePosition(&here, &position, &rows), S_OK);
    // This position counts from one, unlike the ratio: 3/5 led to the row with id 4, which is
    // reported as 4 of 5.
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(rows, 5u);
    // Without a bookmark there is no position to report, and the row count alone can be asked for.
    ASSERT_EQ(table.GetApproximatePosition(nullptr, nullptr, &rows), S_OK);
    EXPECT_EQ(rows, 5u);
}

TEST_F(SqliteCursor, FindNextRowComparesTheColumnAsAsked) {
    RowsetProperties props;
    props.Set(DBPROP_BOOKMARKS).Set(DBPROP_IRowsetFind).Set(DBPROP_IRowsetLocate);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    LONG three = 3;
    // No row has been read yet, so the search starts at the beginning. The arguments are the
    // column's ordinal, the comparison, the value, its type and its size in bytes.
    ASSERT_EQ(table.FindNextRow(1, DBCOMPAREOPS_EQ, &three, DBTYPE_I4, sizeof(three)), S_OK);
    EXPECT_EQ(table.m_nColumn1, 3);
    // From after the current row: the next row whose id is greater than 3.
    ASSERT_EQ(table.FindNextRow(1, DBCOMPAREOPS_GT, &three, DBTYPE_I4, sizeof(three)), S_OK);
    EXPECT_EQ(table.m_nColumn1, 4);
    const wchar_t name[] = L"g2";
    CBookmark<> first(DBBMK_FIRST);
    // The cursor is on row 4 and the match lies behind it, so it is found only because the
    // bookmark starts the search at the first row. The size 4 covers the two characters without
    // their null.
    ASSERT_EQ(table.FindNextRow(2, DBCOMPAREOPS_EQ, name, DBTYPE_WSTR, 4, false, &first), S_OK);
    EXPECT_EQ(table.m_nColumn1, 2);
    LONG missing = 99;
    // A search that finds nothing does not stay on the row it started from: it ends like a move
    // past the last row.
    EXPECT_EQ(table.FindNextRow(1, DBCOMPAREOPS_EQ, &missing, DBTYPE_I4, sizeof(missing), false, &first),
              DB_S_ENDOFROWSET);
    EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
}

TEST_F(SqliteCursor, CommandFormsRunTheirTextAndBindAsAsked) {
    CCommand<CNoAccessor, CNoRowset> update;
    EXPECT_EQ(update.Open(m_session, L"UPDATE groups SET c2 = 'x' WHERE c1 > 3"), S_OK);
    // CNoRowset runs the text without asking for rows, so the update of ids 4 and 5 leaves no
    // rowset to close.
    EXPECT_EQ(update.m_spRowset.p, nullptr);

    CCommand<CAccessor<PimMdb::CGroupAccessor>> narrow;
    // This is the narrow-character form of Open. Reading x from the first row with an id of at
    // least 4 also proves that the update above took effect.
    ASSERT_EQ(narrow.Open(m_session, "SELECT * FROM groups WHERE c1 >= 4"), S_OK);
    ASSERT_EQ(narrow.MoveNext(), S_OK);
    EXPECT_STREQ(narrow.m_szColumn2, L"x");

    // bBind comes after the command's GUID, before the count of property sets.
    CCommand<CAccessor<PimMdb::CGroupAccessor>> unbound;
    ASSERT_EQ(unbound.Open(m_session, L"SELECT * FROM groups", nullptr, nullptr, DBGUID_DEFAULT, false), S_OK);
    EXPECT_EQ(unbound.GetNumAccessors(), 0u);
    // With bBind false the rowset is open but has no accessor, and a move would have nothing to
    // fill the record with until Bind is called.
    ASSERT_EQ(unbound.Bind(), S_OK);
    ASSERT_EQ(unbound.MoveNext(), S_OK);
    EXPECT_EQ(unbound.m_nColumn1, 1);

    // The group record names no command of its own.
    CCommand<CAccessor<PimMdb::CGroupAccessor>> noText;
    EXPECT_EQ(noText.Open(m_session), E_INVALIDARG);
    // The cast picks the wide overload, since Open takes narrow text as well. A null text is
    // refused just like the form without any text.
    EXPECT_EQ(noText.Open(m_session, static_cast<LPCWSTR>(nullptr)), E_INVALIDARG);
    EXPECT_EQ(noText.m_spRowset.p, nullptr);
}

class CNameRecord {
public:
    WCHAR m_szName[16];
    // The map binds the text alone, without status or length words, so the test can judge a row by
    // its text only.
    BEGIN_COLUMN_MAP(CNameRecord)
        COLUMN_ENTRY(1, m_szName)
    END_COLUMN_MAP()
};

TEST_F(SqliteCursor, DocumentedFindNextRowTakesTheSizeOfTheValuesBuffer) {
    ASSERT_EQ(Exec(L"CREATE TABLE names (c1 TEXT)"), S_OK);
    // The third name begins with the one that is sought. It is there to catch a search that
    // compares just the leading characters.
    for (const wchar_t* name : {L"g1", L"g3", L"g33"})
        ASSERT_EQ(Exec(std::wstring(L"INSERT INTO names VALUES ('") + name + L"')"), S_OK);
    RowsetProperties props;
    props.Set(DBPROP_IRowsetFind);
    CTable<CAccessor<CNameRecord>> names;
    ASSERT_EQ(names.Open(m_session, L"names", props.Sets(), props.Count()), S_OK);
    wchar_t buffer[16] = L"g3";  // the text ends at its null, well before the buffer does
    // The size given is that of the whole buffer, 32 bytes, while the text takes 4. The comparison
    // must stop at the null, or g3 would never match. This form takes no column ordinal; the
    // record binds a single column.
    ASSERT_EQ(names.FindNextRow(DBCOMPAREOPS_EQ, reinterpret_cast<BYTE*>(buffer), DBTYPE_WSTR, sizeof(buffer), 0, 0),
              S_OK);
    EXPECT_STREQ(names.m_szName, L"g3");
    // The search goes on after g3, where only g33 is left. It must not count as equal, so the
    // rowset ends.
    EXPECT_EQ(names.FindNextRow(DBCOMPAREOPS_EQ, reinterpret_cast<BYTE*>(buffer), DBTYPE_WSTR, sizeof(buffer), 0, 0),
              DB_S_ENDOFROWSET);
}

TEST_F(SqliteCursor, FindComparesRowValuesLongerThanTheSoughtOneWhole) {
    RowsetProperties props;
    props.Set(DBPROP_BOOKMARKS).Set(DBPROP_IRowsetFind).Set(DBPROP_IRowsetLocate);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
    const wchar_t prefix[] = L"g";
    CBookmark<> first(DBBMK_FIRST);
    // Compared whole, g1 is greater than g, so the first row matches. Cut to the sought single
    // character, the two would be equal and no row would be found. The result also shows that the
    // bookmarked row itself takes part in the search.
    ASSERT_EQ(table.FindNextRow(2, DBCOMPAREOPS_GT, prefix, DBTYPE_WSTR, 2, false, &first), S_OK);
    EXPECT_EQ(table.m_nColumn1, 1);
    // Without a bookmark the search continues after row 1, and g2 differs from g for the same
    // reason.
    ASSERT_EQ(table.FindNextRow(2, DBCOMPAREOPS_NE, prefix, DBTYPE_WSTR, 2), S_OK);
    EXPECT_EQ(table.m_nColumn1, 2);
}

TEST_F(SqliteCursor, DeferredChangesWaitForUpdateAndUndoForgetsThem) {
    RowsetProperties props;
    // Requesting IRowsetUpdate is what makes SetData, Insert and Delete wait in the rowset until
    // Update or UpdateAll.
    props.Updatable().Set(DBPROP_IRowsetUpdate);
    {
        PimMdb::CGroup table;
        ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
        ASSERT_EQ(table.MoveFirst(), S_OK);
        DBPENDINGSTATUS pending = 0;
        ASSERT_EQ(table.GetRowStatus(&pending), S_OK);
        EXPECT_EQ(pending, static_cast<DBPENDINGSTATUS>(DBPENDINGSTATUS_UNCHANGED));

        SetGroup(table, 10, L"ten");
        ASSERT_EQ(table.SetData(), S_OK);
        ASSERT_EQ(table.GetRowStatus(&pending), S_OK);
        EXPECT_EQ(pending, static_cast<DBPENDINGSTATUS>(DBPENDINGSTATUS_CHANGED));
        // Reads the row as it was before the change into the record, so the id becomes 1 again.
        // The pending change stays: the Update below still writes 10.
        ASSERT_EQ(table.GetOriginalData(), S_OK);
        EXPECT_EQ(table.m_nColumn1, 1);
        // A second rowset still sees the old ids, because nothing has been written yet.
        EXPECT_EQ(Ids(), (std::vector<LONG>{1, 2, 3, 4, 5}));
        ASSERT_EQ(table.Update(), S_OK);
        ASSERT_EQ(table.GetRowStatus(&pending), S_OK);
        EXPECT_EQ(pending, static_cast<DBPENDINGSTATUS>(DBPENDINGSTATUS_UNCHANGED));

        ASSERT_EQ(table.MoveNext(), S_OK);
        SetGroup(table, 30, L"thirty");
        ASSERT_EQ(table.SetData(), S_OK);
        ASSERT_EQ(table.Undo(), S_OK);
        // Undo drops the change in the rowset, not in the record, so the record has to be read
        // again before it can show id 2.
        ASSERT_EQ(table.GetData(), S_OK);
        EXPECT_EQ(table.m_nColumn1, 2);

        ASSERT_EQ(table.MoveNext(), S_OK);
        ASSERT_EQ(table.Delete(), S_OK);
        // The deleted row's handle has to remain usable while the deletion is pending, or its
        // status could not be asked for.
        ASSERT_EQ(table.GetRowStatus(&pending), S_OK);
        EXPECT_EQ(pending, static_cast<DBPENDINGSTATUS>(DBPENDINGSTATUS_DELETED));
        ASSERT_EQ(table.UpdateAll(), S_OK);
    }
    // The update turned 1 into 10, the undone change left 2 alone, and UpdateAll carried out the
    // deletion of 3.
    EXPECT_EQ(Ids(), (std::vector<LONG>{10, 2, 4, 5}));
}

// A second session reading the table keeps the file's read lock, so the commit of
// UpdateAll fails; what was pending stays so until a retry writes it.
TEST_F(SqliteCursor, SmsChangesWhoseCommitFailsStayPendingUntilARetry) {
    CreateTableFor<MsgMdb::CSmsAccessor>(L"sms");
    ASSERT_EQ(Exec(L"INSERT INTO sms (c1, c2) VALUES (1, 0), (2, 0)"), S_OK);
    RowsetProperties props;
    props.Updatable().Set(DBPROP_IRowsetUpdate);
    MsgMdb::CSms table;
    ASSERT_EQ(table.Open(m_session, L"sms", props.Sets(), props.Count()), S_OK);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    // Just this member is altered; the other values and status words are those that MoveFirst
    // read, so SetData writes them back as they were.
    table.m_nColumn2 = 5;
    ASSERT_EQ(table.SetData(), S_OK);
    tables_test::FillRecord<MsgMdb::CSmsAccessor>(table, 3);
    table.m_nColumn1 = 3;
    table.m_nColumn2 = 3;
    // Making the new row current matters here, as GetRowStatus below reports on the current row.
    ASSERT_EQ(table.Insert(0, true), S_OK);

    CSession readerSession;
    ASSERT_EQ(readerSession.Open(m_source), S_OK);
    PimMdb::CGroup reader;
    ASSERT_EQ(reader.Open(readerSession, L"groups"), S_OK);
    // The reader has to be in the middle of its rows: an open cursor that has not finished is what
    // holds the read lock.
    ASSERT_EQ(reader.MoveFirst(), S_OK);
    EXPECT_TRUE(FAILED(table.UpdateAll()));
    DBPENDINGSTATUS pending = 0;
    ASSERT_EQ(table.GetRowStatus(&pending), S_OK);
    EXPECT_EQ(pending, static_cast<DBPENDINGSTATUS>(DBPENDINGSTATUS_NEW));
    reader.Close();

    ASSERT_EQ(table.UpdateAll(), S_OK);
    table.Close();
    MsgMdb::CSms check;
    ASSERT_EQ(check.Open(m_session, L"sms"), S_OK);
    std::vector<std::pair<LONG, LONG>> rows;
    while (check.MoveNext() == S_OK) rows.emplace_back(check.m_nColumn1, check.m_nColumn2);
    // The changed and the inserted row each appear once. A failed commit that had kept part of its
    // work would give a second row 3 after the retry.
    EXPECT_EQ(rows, (std::vector<std::pair<LONG, LONG>>{{1, 5}, {2, 0}, {3, 3}}));
}

TEST_F(SqliteCursor, TransactionsCommitAndAbort) {
    RowsetProperties props;
    props.Updatable();
    // The abort comes first with id 8, then the commit with id 7. The second round also shows that
    // the session can start a new transaction after an abort.
    for (bool commit : {false, true}) {
        ASSERT_EQ(m_session.StartTransaction(), S_OK);
        {
            PimMdb::CGroup table;
            ASSERT_EQ(table.Open(m_session, L"groups", props.Sets(), props.Count()), S_OK);
            // The table lives in an inner block, so its rowset is closed before the transaction
            // ends.
            SetGroup(table, commit ? 7 : 8, L"t");
            ASSERT_EQ(table.Insert(), S_OK);
        }
        ASSERT_EQ(commit ? m_session.Commit() : m_session.Abort(), S_OK);
    }
    EXPECT_EQ(Ids(), (std::vector<LONG>{1, 2, 3, 4, 5, 7}));
}

TEST_F(SqliteCursor, XmlOfARowIsWellFormed) {
    ASSERT_EQ(Exec(L"INSERT INTO groups VALUES (6, 'a<b&c', '\"q''', NULL)"), S_OK);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(m_session, L"groups"), S_OK);
    // The loop has no body because the condition does the moving. It also ends when the rows run
    // out, which the assertion below tells apart from having found row 6.
    while (table.MoveNext() == S_OK && table.m_nColumn1 != 6) {
    }
    ASSERT_EQ(table.m_nColumn1, 6);
    CString xml;
    ASSERT_EQ(table.GetXMLRow(xml), S_OK);
    // Find returns -1 when the text is absent, so a failure prints the whole XML to show what came
    // instead.
    EXPECT_NE(xml.Find(L"NAME=\"c2\">a&lt;b&amp;c</COLUMN>"), -1) << static_cast<const wchar_t*>(xml);
    EXPECT_NE(xml.Find(L"NAME=\"c3\">&quot;q&apos;</COLUMN>"), -1) << static_cast<const wchar_t*>(xml);
    EXPECT_NE(xml.Find(L"NAME=\"c4\" NULL=\"true\"/>"), -1) << static_cast<const wchar_t*>(xml);
}

TEST_F(SqliteCursor, DataSourceOpensByProgIdWithInitialisationProperties) {
    DBPROP prop = {};
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop.dwOptions = DBPROPOPTIONS_REQUIRED;
    prop.colid = DB_NULLID;
    prop.vValue.vt = VT_BSTR;
    // The test owns this string and frees it once Open has returned. The result is kept in hr and
    // checked only afterwards, so a failed assertion cannot skip the release.
    prop.vValue.bstrVal = SysAllocString(m_path.c_str());
    DBPROPSET set = {&prop, 1, DBPROPSET_DBINIT};
    CDataSource source;
    // The count is 0 although a set is given, and that one set must still be used: it carries the
    // path, without which the table groups could not be found.
    HRESULT hr = source.Open(L"Orvane.SQLite", &set, 0);
    SysFreeString(prop.vValue.bstrVal);
    ASSERT_EQ(hr, S_OK);
    CSession session;
    ASSERT_EQ(session.Open(source), S_OK);
    PimMdb::CGroup table;
    ASSERT_EQ(table.Open(session, "groups"), S_OK);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    EXPECT_STREQ(table.m_szColumn2, L"g1");
}

}  // namespace
