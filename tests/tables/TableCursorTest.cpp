// The table frame's cursor over a rowset that counts what it hands out: opening,
// binding, moving, changing, closing and copying an open table, each interface,
// row handle and accessor handle given back exactly once.
#include "FakeProvider.h"

#include <ROVezo/Tables.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>

namespace {

using PimMdb::CGroup;
using tables_test::FakeRow;
using tables_test::FakeRowset;
using tables_test::FakeSession;

// Runs the table classes against a fake session and rowset that count references, row handles and
// accessors. TearDown checks the counts after each test, so a leak fails a test even if its body
// never looks for one.
class TableCursor : public testing::Test {
protected:
    // The rows are chosen for their edge cases: markup characters in a note, a null memo, an empty
    // text, and a memo of 300 characters, more than its column can hold.
    void MakeRowset(bool bChangeable) {
        m_rowset = std::make_unique<FakeRowset>(
            std::vector<tables_test::FakeColumn>{
                {L"Id", DBTYPE_I4}, {L"Name", DBTYPE_WSTR}, {L"Note", DBTYPE_WSTR}, {L"Memo", DBTYPE_WSTR}},
            std::vector<FakeRow>{{L"1", L"Ann", L"a<b & \"c\"", std::nullopt},
                                 {L"2", L"Bob", L"", std::wstring(300, L'x')},
                                 {L"3", L"Cy", L"z", L"y"}},
            bChangeable);
        m_sessionObject = std::make_unique<FakeSession>(L"Groups", m_rowset.get());
        m_session.m_spOpenRowset = m_sessionObject.get();
    }
    void SetUp() override { MakeRowset(true); }
    void TearDown() override {
        // The session holds a reference to its fake object, so it is closed before the counts are
        // taken. Tables local to the test body are gone by now. The one reference left on each
        // fake is the fixture's own.
        m_session.Close();
        // Whatever the test did, the table gave every handle and reference back.
        EXPECT_EQ(m_rowset->References(), 1u);
        EXPECT_EQ(m_rowset->OpenAccessors(), 0);
        EXPECT_EQ(m_rowset->HeldRows(), 0);
        EXPECT_EQ(m_sessionObject->References(), 1u);
    }

    std::unique_ptr<FakeRowset> m_rowset;
    std::unique_ptr<FakeSession> m_sessionObject;
    // Declared after the fakes and therefore destroyed before them, so the session never outlives
    // the object it points to.
    CSession m_session;
};

TEST_F(TableCursor, OpensByWideNarrowAndIdentifierName) {
    CGroup wide, narrow, byId;
    EXPECT_EQ(wide.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(narrow.Open(m_session, "Groups"), S_OK);
    DBID id = {};
    id.eKind = DBKIND_NAME;
    // The field is not const although the name is only read, so the literal needs the cast.
    id.uName.pwszName = const_cast<wchar_t*>(L"Groups");
    EXPECT_EQ(byId.Open(m_session, id), S_OK);
    for (CGroup* t : {&wide, &narrow, &byId}) {
        EXPECT_NE(t->m_spRowset.p, nullptr);
        EXPECT_NE(t->m_spRowsetChange.p, nullptr);
        EXPECT_EQ(t->GetNumAccessors(), 1u);
        EXPECT_TRUE(t->IsAutoAccessor(0));
    }
    // The row size handed to the provider is that of the record, not of the larger table object;
    // it belongs to the buffer checked below, which is the table's record part.
    EXPECT_EQ(m_rowset->LastRowSize(), sizeof(PimMdb::CGroupAccessor));
    EXPECT_EQ(wide.GetBuffer(), reinterpret_cast<BYTE*>(static_cast<PimMdb::CGroupAccessor*>(&wide)));
}

TEST_F(TableCursor, FailedOpenPassesTheErrorOnAndLeavesNoRowset) {
    CGroup table;
    EXPECT_EQ(table.Open(m_session, L"Missing"), DB_E_NOTABLE);
    EXPECT_EQ(table.m_spRowset.p, nullptr);
    EXPECT_EQ(table.GetNumAccessors(), 0u);
    CSession closed;
    EXPECT_EQ(table.Open(closed, L"Groups"), E_FAIL);
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    // The table is open at this point. The refused call must not leave the former rowset in place,
    // since a caller could then go on reading from it. The casts choose between the wide and the
    // narrow overload.
    EXPECT_EQ(table.Open(m_session, static_cast<const wchar_t*>(nullptr)), E_INVALIDARG);
    EXPECT_EQ(table.m_spRowset.p, nullptr);
    EXPECT_EQ(table.Open(m_session, static_cast<const char*>(nullptr)), E_INVALIDARG);
}

TEST_F(TableCursor, PropertyArrayWithCountZeroPassesOneSetUnchanged) {
    DBPROP prop = {};
    prop.dwPropertyID = DBPROP_IRowsetChange;
    prop.vValue.vt = VT_BOOL;
    prop.vValue.boolVal = VARIANT_TRUE;
    DBPROPSET set = {&prop, 1, DBPROPSET_ROWSET};
    // A set given with count 0 is passed on as one set, while a null pointer with count 0 stays at
    // none. The pointer must be the caller's own, not a copy.
    struct Case {
        DBPROPSET* sets;
        ULONG count;
        ULONG passed;
    } cases[] = {{&set, 0, 1}, {&set, 1, 1}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        CGroup table;
        ASSERT_EQ(table.Open(m_session, L"Groups", c.sets, c.count), S_OK);
        EXPECT_EQ(m_sessionObject->LastPropertySetCount(), c.passed);
        EXPECT_EQ(m_sessionObject->LastPropertySets(), c.sets);
    }
    // The caller's property and set are checked last, because passing them on must not have
    // altered them.
    EXPECT_EQ(prop.dwPropertyID, static_cast<DBPROPID>(DBPROP_IRowsetChange));
    EXPECT_EQ(set.cProperties, 1u);
}

TEST_F(TableCursor, OpenZeroesTheValuesOnlyAndHasNoCurrentRow) {
    // Declared before the table, which keeps a pointer to it, so that it is destroyed after the
    // table.
    tables_test::CountedUnknown session;
    CGroup table;
    // Unlike zero, this pattern shows wherever it is left over. Status and length words get odd
    // values below, which Open has to leave as they are.
    std::memset(static_cast<PimMdb::CGroupAccessor*>(&table)->m_szColumn2, 0x55, sizeof(table.m_szColumn2));
    table.m_nColumn1 = 99;
    table.m_szColumn3[0] = L'q';
    table.m_szColumn4[255] = L'q';
    table.m_dwColumn1Status = 1234;
    table.m_dwColumn4Length = 77;
    table.m_strExtra = L"kept";
    table.m_session = &session;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(table.m_nColumn1, 0);
    for (const WCHAR* text : {table.m_szColumn2, table.m_szColumn3, table.m_szColumn4}) EXPECT_EQ(text[0], L'\0');
    EXPECT_EQ(table.m_szColumn2[50], L'\0');
    EXPECT_EQ(table.m_szColumn4[255], L'\0');
    EXPECT_EQ(table.m_dwColumn1Status, 1234u);
    EXPECT_EQ(table.m_dwColumn4Length, 77u);
    EXPECT_EQ(table.m_strExtra, L"kept");
    EXPECT_EQ(table.m_session.p, &session);
    EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
    // Opening positions the cursor before the first row without fetching one, so the values stay
    // zero until the first move.
    EXPECT_EQ(m_rowset->Counts().rowsFetched, 0);
}

TEST_F(TableCursor, BindWithoutRowsetFailsAndBindingAgainKeepsOneAccessor) {
    CGroup table;
    EXPECT_EQ(table.Bind(), E_FAIL);
    EXPECT_EQ(table.GetNumAccessors(), 0u);
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    ASSERT_EQ(table.Bind(), S_OK);
    EXPECT_EQ(table.GetNumAccessors(), 1u);
    // The first accessor is given back when the second is made. The count of open accessors would
    // be 2 if Bind simply added one.
    EXPECT_EQ(m_rowset->OpenAccessors(), 1);
    EXPECT_EQ(table.MoveNext(), S_OK);
    EXPECT_EQ(table.m_nColumn1, 1);
}

TEST_F(TableCursor, MovesFillTheRecordAndStopAtEitherEnd) {
    CGroup table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    // The steps form one walk on a single cursor. After MoveNext has run off the end, MoveFirst
    // must work again, and so must MoveLast after MovePrev has left the front.
    struct Step {
        const char* move;
        HRESULT (CGroup::*fn)();
        HRESULT hr;
        LONG id;  // 0: no current row
        // clang-format off
    } steps[] = {
        {"MoveNext", &CGroup::MoveNext, S_OK, 1},      {"MoveNext", &CGroup::MoveNext, S_OK, 2},
        {"MoveLast", &CGroup::MoveLast, S_OK, 3},      {"MoveNext", &CGroup::MoveNext, DB_S_ENDOFROWSET, 0},
        {"MoveFirst", &CGroup::MoveFirst, S_OK, 1},    {"MovePrev", &CGroup::MovePrev, DB_S_ENDOFROWSET, 0},
        {"MoveLast", &CGroup::MoveLast, S_OK, 3},      {"MovePrev", &CGroup::MovePrev, S_OK, 2},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.move);
        EXPECT_EQ((table.*s.fn)(), s.hr);
        if (s.id) {
            EXPECT_EQ(table.m_nColumn1, s.id);
            EXPECT_NE(table.m_hRow, DB_NULL_HROW);
        } else {
            EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
        }
        // A move has to release the row it leaves, so there is never more than one handle out, and
        // none once the table has no current row.
        EXPECT_LE(m_rowset->HeldRows(), 1);
    }
    ASSERT_EQ(table.MoveFirst(), S_OK);
    EXPECT_STREQ(table.m_szColumn2, L"Ann");
    // Three characters at two bytes each; the null is not counted.
    EXPECT_EQ(table.m_dwColumn2Length, 6u);
    EXPECT_EQ(table.m_dwColumn2Status, DBSTATUS_S_OK);
    EXPECT_EQ(table.m_dwColumn4Status, DBSTATUS_S_ISNULL);
}

// A bulk rowset holds the handles of one block at a time and steps through it
// without asking the provider again.
TEST_F(TableCursor, BulkRowsetStepsThroughBlocksAndHoldsOneBlock) {
    using BulkGroups = CTable<CAccessor<PimMdb::CGroupAccessor>, CBulkRowset>;
    BulkGroups table;
    // Set before Open, so that the first fetch already asks for two rows.
    table.SetRows(2);
    EXPECT_EQ(table.GetRows(), 2);
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    struct Step {
        const char* move;
        HRESULT (BulkGroups::*fn)();
        HRESULT hr;
        LONG id;  // 0: no current row
        // The two counters tell a step inside the block from one that needs the provider.
        // MoveFirst fetches rows 1 and 2 in one call, and the next three steps leave both counters
        // unchanged. The last MoveNext makes no call either: the fourth fetch brought one row
        // instead of two, so the end was already known.
        int held;
        int fetches;  // calls of the provider so far
        // clang-format off
    } steps[] = {
        {"MoveFirst", &BulkGroups::MoveFirst, S_OK, 1, 2, 1},
        {"MoveNext", &BulkGroups::MoveNext, S_OK, 2, 2, 1},
        {"MovePrev", &BulkGroups::MovePrev, S_OK, 1, 2, 1},
        {"MoveNext", &BulkGroups::MoveNext, S_OK, 2, 2, 1},
        {"MoveNext", &BulkGroups::MoveNext, S_OK, 3, 1, 2},  // the last block is short
        {"MovePrev", &BulkGroups::MovePrev, S_OK, 2, 1, 3},  // before the block: one row
        {"MoveNext", &BulkGroups::MoveNext, S_OK, 3, 1, 4},
        {"MoveNext", &BulkGroups::MoveNext, DB_S_ENDOFROWSET, 0, 0, 4},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.move);
        EXPECT_EQ((table.*s.fn)(), s.hr);
        if (s.id) {
            EXPECT_EQ(table.m_nColumn1, s.id);
        } else {
            EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
        }
        EXPECT_EQ(m_rowset->HeldRows(), s.held);
        EXPECT_EQ(m_rowset->Counts().fetchCalls, s.fetches);
    }
    ASSERT_EQ(table.MoveFirst(), S_OK);
    table.SetRows(1);  // lets go of the block
    EXPECT_EQ(m_rowset->HeldRows(), 0);
}

TEST_F(TableCursor, DynamicAccessorBindsEveryColumnAsTheRowsetDescribesIt) {
    CTable<CDynamicAccessor> table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(table.GetColumnCount(), 4u);
    EXPECT_EQ(m_rowset->OpenAccessors(), 1);
    DBTYPE type = 0;
    EXPECT_TRUE(table.GetColumnType(1, &type));
    EXPECT_EQ(type, DBTYPE_I4);
    // The rowset has four columns, so ordinal 5 is refused with false rather than read from beyond
    // the bindings.
    EXPECT_FALSE(table.GetColumnType(5, &type));
    EXPECT_STREQ(table.GetColumnName(4), L"Memo");

    ASSERT_EQ(table.MoveNext(), S_OK);
    LONG id = 0;
    EXPECT_TRUE(table.GetValue(1, &id));
    EXPECT_EQ(id, 1);
    double tooWide;
    // A double has 8 bytes and the column's value 4, so the typed read is refused instead of
    // copying a value of the wrong size.
    EXPECT_FALSE(table.GetValue(1, &tooWide));
    DBSTATUS status = 0;
    EXPECT_TRUE(table.GetStatus(4, &status));
    EXPECT_EQ(status, DBSTATUS_S_ISNULL);

    ASSERT_EQ(table.MoveNext(), S_OK);  // a memo of 300 characters in a column of 255
    EXPECT_TRUE(table.GetStatus(4, &status));
    EXPECT_EQ(status, DBSTATUS_S_TRUNCATED);
    DBLENGTH length = 0;
    EXPECT_TRUE(table.GetLength(4, &length));
    // The length tells the size of the whole memo, 300 characters of two bytes, while the buffer
    // holds the first 255. A caller can learn from it how much was cut off.
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(std::wcslen(static_cast<const wchar_t*>(table.GetValue(4))), 255u);
    table.Close();
    EXPECT_EQ(m_rowset->OpenAccessors(), 0);
}

// The id fills on every move; the name only when its accessor is asked for.
class CGroupIdAndName {
public:
    LONG m_nId;
    WCHAR m_szName[51];

    // The count has to agree with the blocks that follow. The second argument of a block decides
    // whether a move reads it; the other accessor is created by Open all the same, and waits for
    // GetData.
    BEGIN_ACCESSOR_MAP(CGroupIdAndName, 2)
        BEGIN_ACCESSOR(0, true)
            COLUMN_ENTRY(1, m_nId)
        END_ACCESSOR()
        BEGIN_ACCESSOR(1, false)
            COLUMN_ENTRY(2, m_szName)
        END_ACCESSOR()
    END_ACCESSOR_MAP()
};

TEST_F(TableCursor, OnlyAutomaticAccessorsFillOnAMove) {
    CTable<CAccessor<CGroupIdAndName>> table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(table.GetNumAccessors(), 2u);
    EXPECT_EQ(m_rowset->OpenAccessors(), 2);
    EXPECT_TRUE(table.IsAutoAccessor(0));
    EXPECT_FALSE(table.IsAutoAccessor(1));
    ASSERT_EQ(table.MoveNext(), S_OK);
    EXPECT_EQ(table.m_nId, 1);
    EXPECT_STREQ(table.m_szName, L"");  // zeroed when bound, not read yet
    ASSERT_EQ(table.GetData(1), S_OK);
    EXPECT_STREQ(table.m_szName, L"Ann");
    ASSERT_EQ(table.MoveNext(), S_OK);
    EXPECT_EQ(table.m_nId, 2);
    // The id is already that of row 2 while the name is still Ann from row 1. Members of an
    // accessor that is not automatic stay stale until GetData reads them.
    EXPECT_STREQ(table.m_szName, L"Ann");
    // Accessors count from zero, so with two of them 2 is the first number that does not exist.
    EXPECT_EQ(table.GetData(2), DB_E_BADACCESSORHANDLE);
    wcscpy(table.m_szName, L"Bea");
    ASSERT_EQ(table.SetData(1), S_OK);  // writes the name alone
    // The id is unchanged because it belongs to accessor 0, which this SetData did not send. Index
    // 1 is the second row, the current one.
    EXPECT_EQ(m_rowset->Rows()[1][0], std::optional<std::wstring>(L"2"));
    EXPECT_EQ(m_rowset->Rows()[1][1], std::optional<std::wstring>(L"Bea"));
    table.Close();
    EXPECT_EQ(m_rowset->OpenAccessors(), 0);
}

TEST_F(TableCursor, ReadOnlyRowsetRefusesChangesAndChangesNothing) {
    // The session still refers to the fake object that MakeRowset is about to replace, so it has
    // to let go of it first.
    m_session.Close();
    MakeRowset(false);
    CGroup table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(table.m_spRowsetChange.p, nullptr);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    // A copy of the rows, so that the comparison after the refused calls covers their contents and
    // not just their number.
    auto before = m_rowset->Rows();
    table.m_nColumn1 = 42;
    EXPECT_EQ(table.Insert(), E_NOINTERFACE);
    EXPECT_EQ(table.Insert(0, true), E_NOINTERFACE);
    EXPECT_EQ(table.SetData(), E_NOINTERFACE);
    EXPECT_EQ(table.SetData(0), E_NOINTERFACE);
    EXPECT_EQ(table.Delete(), E_NOINTERFACE);
    EXPECT_EQ(m_rowset->Rows(), before);
    EXPECT_EQ(m_rowset->Counts().changes, 0);
    // The refused calls must not disturb the cursor either: it still stands on row 1 and moves on
    // to row 2.
    EXPECT_EQ(table.MoveNext(), S_OK);
    EXPECT_EQ(table.m_nColumn1, 2);
}

TEST_F(TableCursor, InsertWithGetRowMakesTheNewRowCurrent) {
    CGroup table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    table.m_nColumn1 = 4;
    wcscpy(table.m_szColumn2, L"Dee");
    // The length is set by hand in bytes: three characters make 6. It has to agree with the text,
    // as the record still carries the length read from row 1.
    table.m_dwColumn2Length = 6;
    table.m_dwColumn1Status = table.m_dwColumn2Status = DBSTATUS_S_OK;
    table.m_dwColumn3Status = table.m_dwColumn4Status = DBSTATUS_S_ISNULL;
    ASSERT_EQ(table.Insert(0, true), S_OK);
    // The fake's handle for the fourth row is 4. One held row means that the handle of row 1 was
    // given back when the new row took its place.
    EXPECT_EQ(table.m_hRow, static_cast<HROW>(4));
    EXPECT_EQ(m_rowset->HeldRows(), 1);
    ASSERT_EQ(table.Insert(), S_OK);
    // Without the second argument Insert adds the same record again as a fifth row and leaves the
    // current row where it was.
    EXPECT_EQ(table.m_hRow, static_cast<HROW>(4));
    EXPECT_EQ(m_rowset->Rows().size(), 5u);
    EXPECT_EQ(m_rowset->Rows()[3][1], std::optional<std::wstring>(L"Dee"));
    EXPECT_EQ(table.Insert(1), DB_E_BADACCESSORHANDLE);
}

TEST_F(TableCursor, CloseGivesEverythingBackAndTheTableOpensAgain) {
    CGroup table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    ASSERT_EQ(table.MoveNext(), S_OK);
    // The handle is copied because m_hRow changes with the next move, while the test still has to
    // release the reference it adds.
    HROW hRow = table.m_hRow;
    ASSERT_EQ(table.AddRefRows(), S_OK);
    // Two references to the same row count as two held rows. After the release below the table's
    // own is the only one left.
    EXPECT_EQ(m_rowset->HeldRows(), 2);
    m_rowset->ReleaseRows(1, &hRow, nullptr, nullptr, nullptr);  // the test's own reference
    ASSERT_EQ(table.MoveNext(), S_OK);
    table.Close();
    EXPECT_EQ(table.m_spRowset.p, nullptr);
    EXPECT_EQ(table.m_spRowsetChange.p, nullptr);
    EXPECT_EQ(table.m_hRow, DB_NULL_HROW);
    EXPECT_EQ(table.GetNumAccessors(), 0u);
    EXPECT_EQ(table.m_nColumn1, 0);
    EXPECT_EQ(m_rowset->References(), 1u);
    EXPECT_EQ(m_rowset->OpenAccessors(), 0);
    EXPECT_EQ(m_rowset->HeldRows(), 0);
    table.Close();
    // Closing a closed table does nothing: the accessor was released once, not twice.
    EXPECT_EQ(m_rowset->Counts().accessorsReleased, 1);

    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    EXPECT_EQ(table.MoveFirst(), S_OK);
    EXPECT_EQ(table.m_nColumn1, 1);
    // Opening an open table closes it first.
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    // Had the second Open not closed the table first, two accessors would be open and the former
    // current row would still be held.
    EXPECT_EQ(m_rowset->OpenAccessors(), 1);
    EXPECT_EQ(m_rowset->HeldRows(), 0);
}

TEST_F(TableCursor, CopiesOfAnOpenTableNeverShareItsCursor) {
    // Held by pointer so that the test can destroy it while the other table is still open. The
    // false reaches m_bFlag, which the copy below must carry over.
    auto source = std::make_unique<CGroup>(false);
    ASSERT_EQ(source->Open(m_session, L"Groups"), S_OK);
    ASSERT_EQ(source->MoveNext(), S_OK);

    // The copy takes the record's values but none of the cursor: no rowset, row or accessor.
    // Sharing them would have two objects release the same handles.
    CGroup copy(*source);
    EXPECT_FALSE(copy.m_bFlag);
    EXPECT_EQ(copy.m_nColumn1, 1);
    EXPECT_STREQ(copy.m_szColumn2, L"Ann");
    EXPECT_EQ(copy.m_spRowset.p, nullptr);
    EXPECT_EQ(copy.m_hRow, DB_NULL_HROW);
    EXPECT_EQ(copy.GetNumAccessors(), 0u);
    EXPECT_EQ(copy.MoveNext(), E_FAIL);

    CGroup target;
    ASSERT_EQ(target.Open(m_session, L"Groups"), S_OK);
    ASSERT_EQ(target.MoveLast(), S_OK);
    HROW targetRow = target.m_hRow;
    // Assignment replaces the values and keeps the target's own rowset and current row. The record
    // then shows row 1 while the cursor remains on the last row, until the next move brings them
    // together.
    target = *source;
    EXPECT_EQ(target.m_nColumn1, 1);
    EXPECT_EQ(target.m_hRow, targetRow);
    // This pointer leads to the object whose record is filled. Copied from the source it would
    // make the target's moves write into the source, and dangle once the source is destroyed.
    EXPECT_EQ(target.m_pAccessor, static_cast<CAccessorBase*>(&target));
    // The target's own cursor still fills the target, not the source.
    source->m_nColumn1 = -5;
    ASSERT_EQ(target.MoveFirst(), S_OK);
    EXPECT_EQ(target.m_nColumn1, 1);
    EXPECT_EQ(source->m_nColumn1, -5);

    source.reset();  // destroying an open table with a current row closes it
    // What is left belongs to the target, its accessor and its current row; the source gave back
    // just its own.
    EXPECT_EQ(m_rowset->OpenAccessors(), 1);
    EXPECT_EQ(m_rowset->HeldRows(), 1);
}

TEST_F(TableCursor, XmlEscapesTextsAndMarksNulls) {
    CGroup table;
    ASSERT_EQ(table.Open(m_session, L"Groups"), S_OK);
    CString xml;
    // Before the first move there is no row to describe, and the call says so instead of producing
    // an empty element.
    EXPECT_EQ(table.GetXMLRow(xml), DB_E_BADROWHANDLE);
    ASSERT_EQ(table.MoveFirst(), S_OK);
    ASSERT_EQ(table.GetXMLRow(xml), S_OK);
    EXPECT_EQ(xml,
              L"<ROW><COLUMN ORDINAL=\"1\" NAME=\"Id\">1</COLUMN><COLUMN ORDINAL=\"2\" NAME=\"Name\">Ann</COLUMN>"
              L"<COLUMN ORDINAL=\"3\" NAME=\"Note\">a&lt;b &amp; &quot;c&quot;</COLUMN>"
              L"<COLUMN ORDINAL=\"4\" NAME=\"Memo\" NULL=\"true\"/></ROW>");
    // A text longer than the first buffer comes whole.
    ASSERT_EQ(table.MoveNext(), S_OK);
    CString second;
    ASSERT_EQ(table.GetXMLRow(second), S_OK);
    EXPECT_NE(second.Find(L"NAME=\"Memo\">" + CString(L'x', 300) + L"</COLUMN></ROW>"), -1);
    // With true the description is added behind what the string already holds, which is why the
    // search below expects it right after the end of the row. Types 3 and 130 are the numbers of
    // DBTYPE_I4 and DBTYPE_WSTR.
    ASSERT_EQ(table.GetXMLColumnInfo(xml, true), S_OK);
    EXPECT_NE(xml.Find(L"</ROW><COLUMNINFO><COLUMN ORDINAL=\"1\" NAME=\"Id\" TYPE=\"3\""), -1);
    EXPECT_NE(xml.Find(L"<COLUMN ORDINAL=\"4\" NAME=\"Memo\" TYPE=\"130\""), -1);
    // The closing tag is 13 characters long, so this checks that nothing follows it.
    EXPECT_EQ(xml.Right(13), CString(L"</COLUMNINFO>"));
    // Accessors made for reading the columns as text have been released; the table's own remains.
    EXPECT_EQ(m_rowset->OpenAccessors(), 1);
}

TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotCarry) {
    // Tab, line feed and carriage return are the only control characters that XML 1.0 allows, so
    // they pass while the bell is replaced by U+FFFD. A surrogate pair stands for one character
    // and is kept; half a pair is replaced, whether it is the first or the second half.
    struct Case {
        // A hex escape goes on for as long as hex digits follow. The letter after a lone surrogate
        // is therefore an x, which ends it.
        const wchar_t* text;
        const wchar_t* xml;
        // clang-format off
    } cases[] = {
        {L"plain", L"plain"},
        {L"<&>\"'", L"&lt;&amp;&gt;&quot;&apos;"},
        {L"tab\tnl\ncr\r", L"tab\tnl\ncr\r"},
        {L"bell\x07", L"bell\xFFFD"},
        {L"\xD83D\xDE00", L"\xD83D\xDE00"},
        {L"lone\xD800x", L"lone\xFFFDx"},
        {L"\xDC00", L"\xFFFD"},
        {L"\xFFFE\xFFFF", L"\xFFFD\xFFFD"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new string for each case, because the function adds to what is already there.
        CString out;
        AppendXmlText(out, c.text);
        EXPECT_EQ(out, c.xml);
    }
}

}  // namespace
