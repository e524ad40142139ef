// Moving over a rowset: backwards, bookmarks, ratios, positions and finding rows.
#include "ProviderFixture.h"

namespace sqliteprov_test {
namespace {

// Column n runs 1 to 5 in rowid order, so an expected list of n values reads as a list of row
// positions. The helpers share one accessor and the one buffer m_row, so each fetch overwrites
// what the previous one left there.
class Position : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        // Rowids with gaps, so that positions and rowids differ.
        OpenWith(
            L"CREATE TABLE t(n INTEGER, s TEXT);"
            L"INSERT INTO t(rowid, n, s) VALUES (10, 1, 'Alpha'), (20, 2, 'beta'), (35, 3, 'Gamma'),"
            L" (40, 4, NULL), (77, 5, 'alphabet');");
        // Both interfaces are asked for as required properties at open time; the QueryInterface
        // calls below and in the find test rely on that.
        ASSERT_EQ(OpenTable(m_session.Get(), L"t", m_rowset, {DBPROP_IRowsetScroll, DBPROP_IRowsetFind}), S_OK);
        ASSERT_EQ(m_rowset->QueryInterface(IID_IRowsetScroll, reinterpret_cast<void**>(m_scroll.Put())), S_OK);
        m_accessor = m_row.CreateAccessor(m_rowset.Get());
        ASSERT_NE(m_accessor, DB_NULL_HACCESSOR);
    }

    // Column n of the rows, releasing them; 0 stands for a row not obtained.
    std::vector<LONG> Read(DBCOUNTITEM obtained, HROW* rows) {
        std::vector<LONG> out;
        for (DBCOUNTITEM i = 0; i < obtained; ++i) {
            m_rowset->GetData(rows[i], m_accessor, m_row.Data());
            out.push_back(m_row.Value<LONG>(1));
        }
        // A rowset that cannot hold rows may refuse the next fetch with DB_E_ROWSNOTRELEASED while
        // handles are still out, so they go back before the next helper call.
        m_rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
        return out;
    }
    // Fetches relative to the rowset's own fetch position and moves it. A negative skip goes back
    // first, a negative count fetches backwards. Because p is not null the provider fills the
    // caller's array instead of allocating one, so a count must stay within its 8 handles. The
    // result code is dropped: reaching an end shows up as a shorter or empty list.
    std::vector<LONG> Next(DBROWOFFSET skip, DBROWCOUNT count) {
        HROW rows[8] = {};
        HROW* p = rows;
        DBCOUNTITEM obtained = 0;
        m_rowset->GetNextRows(DB_NULL_HCHAPTER, skip, count, &obtained, &p);
        return Read(obtained, rows);
    }
    // Like Next, but the start is the bookmarked row plus skip, so the outcome does not depend on
    // earlier fetches. The same limit of 8 handles applies.
    std::vector<LONG> At(const std::vector<BYTE>& bookmark, DBROWOFFSET skip, DBROWCOUNT count) {
        HROW rows[8] = {};
        HROW* p = rows;
        DBCOUNTITEM obtained = 0;
        m_scroll->GetRowsAt(0, DB_NULL_HCHAPTER, bookmark.size(), bookmark.data(), skip, count, &obtained, &p);
        return Read(obtained, rows);
    }
    // n counts from 1 and must name an existing row, since rows[0] is read straight away. The walk
    // starts at the first row and skips n - 1, so n = 3 skips two rows and lands on rowid 35.
    std::vector<BYTE> BookmarkOfRow(LONG n) {
        std::vector<BYTE> first{DBBMK_FIRST};
        HROW rows[1] = {};
        HROW* p = rows;
        DBCOUNTITEM obtained = 0;
        m_scroll->GetRowsAt(0, DB_NULL_HCHAPTER, 1, first.data(), n - 1, 1, &obtained, &p);
        m_rowset->GetData(rows[0], m_accessor, m_row.Data());
        m_rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
        // Binding 0 is the bookmark column, and the length the provider wrote tells how many of
        // its bytes count. The bytes are copied out because the next fetch reuses m_row.
        const BYTE* b = &m_row.Value<BYTE>(0);
        return std::vector<BYTE>(b, b + m_row.Length(0));
    }

    ComPtr<IRowset> m_rowset;
    ComPtr<IRowsetScroll> m_scroll;
    // Value and Length take an index into this list, not a column ordinal. Here the two agree:
    // index 0 is the bookmark at ordinal 0, index 1 is column n.
    RowBuffer m_row{{{DBTYPE_BYTES, 8, 0}, {DBTYPE_I4, 4, 1}}};
    HACCESSOR m_accessor = DB_NULL_HACCESSOR;
};

// The steps build on each other, because the fetch position lies between rows and stays where the
// last fetch left it. After rows 1 and 2 it is behind row 2, so a skip of -2 returns to the start
// and row 1 is read again.
TEST_F(Position, MovesOfTheConsumerTemplates) {
    EXPECT_EQ(Next(0, 1), std::vector<LONG>{1});   // first
    EXPECT_EQ(Next(0, 1), std::vector<LONG>{2});   // next
    EXPECT_EQ(Next(-2, 1), std::vector<LONG>{1});  // previous
    // The position is behind row 1 here, so going back two rows would pass the start and nothing
    // is fetched.
    EXPECT_EQ(Next(-2, 1), std::vector<LONG>{});   // before the first
    // After a restart a negative skip or count starts from the end of the rowset, so -1 stops in
    // front of row 5.
    m_rowset->RestartPosition(DB_NULL_HCHAPTER);
    EXPECT_EQ(Next(-1, 1), std::vector<LONG>{5});  // last
    m_rowset->RestartPosition(DB_NULL_HCHAPTER);
    // Reading 5 and 4 backwards leaves the position between rows 3 and 4, and reading 3 moves it
    // between 2 and 3. Skipping one row forwards then passes 3 and yields 4 and 5.
    EXPECT_EQ(Next(0, -2), (std::vector<LONG>{5, 4}));  // backwards from the end
    EXPECT_EQ(Next(0, -1), std::vector<LONG>{3});
    EXPECT_EQ(Next(1, 2), (std::vector<LONG>{4, 5}));  // skipping forwards
}

// Moving and fetching backwards work without being asked for, so the rowset says so.
TEST_F(Position, ReportsBackwardScrollingAndFetching) {
    ComPtr<IRowsetInfo> info;
    ASSERT_EQ(m_rowset->QueryInterface(IID_IRowsetInfo, reinterpret_cast<void**>(info.Put())), S_OK);
    DBPROPID ids[] = {DBPROP_CANSCROLLBACKWARDS, DBPROP_CANFETCHBACKWARDS};
    DBPROPIDSET idSet{ids, 2, DBPROPSET_ROWSET};
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ASSERT_EQ(info->GetProperties(1, &idSet, &count, &sets), S_OK);
    ASSERT_EQ(count, 1u);
    // Both properties must be true, so the order in which they come back does not matter.
    for (ULONG i = 0; i < sets[0].cProperties; ++i) {
        EXPECT_EQ(sets[0].rgProperties[i].vValue.vt, VT_BOOL);
        EXPECT_EQ(sets[0].rgProperties[i].vValue.boolVal, VARIANT_TRUE) << sets[0].rgProperties[i].dwPropertyID;
        VariantClear(&sets[0].rgProperties[i].vValue);
    }
    // The property array is an allocation of its own, reachable only through the set, so it is
    // freed before the set.
    CoTaskMemFree(sets[0].rgProperties);
    CoTaskMemFree(sets);
}

TEST_F(Position, RowsAtBookmarksLeaveTheNextFetchAlone) {
    // The standard bookmarks are single bytes, while those of actual rows are 8 bytes long, as the
    // size check below requires.
    const std::vector<BYTE> first{DBBMK_FIRST}, last{DBBMK_LAST};
    std::vector<BYTE> third = BookmarkOfRow(3);
    ASSERT_EQ(third.size(), 8u);
    struct Case {
        const std::vector<BYTE>* bookmark;
        DBROWOFFSET skip;
        DBROWCOUNT count;
        std::vector<LONG> rows;
    };
    // Skip counts from the bookmarked row itself, and a negative count then walks back from there.
    // The last row with skip -1 and count -2 starts at row 4 and gives 4, 3; the third with skip 1
    // and count -2 also starts at row 4. One row before the first gives an empty list.
    const Case cases[] = {
        {&first, 0, 2, {1, 2}}, {&first, 3, 5, {4, 5}}, {&last, 0, 1, {5}},      {&last, -1, -2, {4, 3}},
        {&third, 0, 1, {3}},    {&third, -1, 1, {2}},   {&third, 1, -2, {4, 3}}, {&first, -1, 1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(At(*c.bookmark, c.skip, c.count), c.rows) << c.skip << "," << c.count;
    // Had one of the bookmark reads moved the fetch position, this would not be row 1.
    EXPECT_EQ(Next(0, 1), std::vector<LONG>{1});
}

TEST_F(Position, ApproximatePositionAndRatio) {
    const std::vector<BYTE> first{DBBMK_FIRST}, last{DBBMK_LAST};
    DBCOUNTITEM position = 0, rows = 0;
    // A bookmark of length 0 asks for the row count alone, so no position is wanted and its
    // pointer may be null.
    ASSERT_EQ(m_scroll->GetApproximatePosition(DB_NULL_HCHAPTER, 0, nullptr, nullptr, &rows), S_OK);
    EXPECT_EQ(rows, 5u);
    std::vector<BYTE> fourth = BookmarkOfRow(4);
    // Positions count from 1 in row order: the row with rowid 40 is at 4.
    ASSERT_EQ(m_scroll->GetApproximatePosition(DB_NULL_HCHAPTER, fourth.size(), fourth.data(), &position, &rows), S_OK);
    EXPECT_EQ(position, 4u);
    ASSERT_EQ(m_scroll->GetApproximatePosition(DB_NULL_HCHAPTER, 1, last.data(), &position, &rows), S_OK);
    EXPECT_EQ(position, 5u);

    struct Case {
        DBCOUNTITEM numerator, denominator;
        DBROWCOUNT count;
        std::vector<LONG> rows;
    };
    // The ratio picks a point between rows. Of five rows, 1/2 falls at 2.5 and the fetch gives row
    // 3; 4/5 passes four rows, so only row 5 is left although two were asked for. At 1/1 nothing
    // follows but row 5 lies behind, and at 0/1 nothing lies behind.
    const Case cases[] = {{0, 1, 1, {1}},  {1, 2, 1, {3}}, {1, 1, 1, {}},
                          {1, 1, -1, {5}}, {0, 1, -1, {}}, {4, 5, 2, {5}}};
    for (const Case& c : cases) {
        HROW got[4] = {};
        HROW* p = got;
        DBCOUNTITEM obtained = 0;
        m_scroll->GetRowsAtRatio(0, DB_NULL_HCHAPTER, c.numerator, c.denominator, c.count, &obtained, &p);
        EXPECT_EQ(Read(obtained, got), c.rows) << c.numerator << "/" << c.denominator;
    }
    HROW* none = nullptr;
    DBCOUNTITEM obtained = 0;
    // 2/1 lies beyond the end and 0/0 has no value, so both are refused before a row is fetched.
    EXPECT_EQ(m_scroll->GetRowsAtRatio(0, DB_NULL_HCHAPTER, 2, 1, 1, &obtained, &none), DB_E_BADRATIO);
    EXPECT_EQ(m_scroll->GetRowsAtRatio(0, DB_NULL_HCHAPTER, 0, 0, 1, &obtained, &none), DB_E_BADRATIO);
}

TEST_F(Position, BookmarksCompareInRowOrder) {
    std::vector<BYTE> second = BookmarkOfRow(2), fifth = BookmarkOfRow(5);
    const BYTE first = DBBMK_FIRST;
    // Starting from a value that none of the checks expects makes a Compare that leaves the result
    // unset fail the first one.
    DBCOMPARE result = DBCOMPARE_NOTCOMPARABLE;
    ASSERT_EQ(m_scroll->Compare(DB_NULL_HCHAPTER, 8, second.data(), 8, fifth.data(), &result), S_OK);
    EXPECT_EQ(result, DBCOMPARE_LT);
    ASSERT_EQ(m_scroll->Compare(DB_NULL_HCHAPTER, 8, fifth.data(), 8, fifth.data(), &result), S_OK);
    EXPECT_EQ(result, DBCOMPARE_EQ);
    // A standard bookmark has no place in the row order, so the answer is only that the two
    // differ, not that the first comes earlier.
    ASSERT_EQ(m_scroll->Compare(DB_NULL_HCHAPTER, 1, &first, 8, second.data(), &result), S_OK);
    EXPECT_EQ(result, DBCOMPARE_NE);
    // Three bytes are neither a one-byte standard bookmark nor an 8-byte row bookmark.
    const BYTE bad[3] = {1, 2, 3};
    EXPECT_EQ(m_scroll->Compare(DB_NULL_HCHAPTER, 3, bad, 8, second.data(), &result), DB_E_BADBOOKMARK);
}

struct FindCase {
    DBCOMPAREOP op;
    const wchar_t* text;  // null: find column n against the number; bound at its own width
    LONG number;
    std::vector<LONG> found;  // column n of every match, walking forwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FindCase; otherwise failing cases would be printed as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << "op " << c.op << " ";
    if (c.text) *os << "text " << ::testing::PrintToString(std::wstring(c.text));
    else *os << "number " << c.number;
}

class Find : public Position, public ::testing::WithParamInterface<FindCase> {};

// Each call passes no bookmark, so the search continues from where the previous match left the
// fetch position. Collecting one match per call until DB_S_ENDOFROWSET therefore gives the matches
// in row order.
TEST_P(Find, FindNextRowWalksTheMatches) {
    const FindCase c = GetParam();
    ComPtr<IRowsetFind> find;
    ASSERT_EQ(m_rowset->QueryInterface(IID_IRowsetFind, reinterpret_cast<void**>(find.Put())), S_OK);
    // A text's buffer holds just the text, so that longer row values do not fit it.
    const DBLENGTH width = c.text ? (wcslen(c.text) + 1) * sizeof(wchar_t) : 0;
    // The ordinal chooses the searched column, 2 for s and 1 for n. For "alpha" the width is (5 +
    // 1) * 2 = 12 bytes, while the row value "alphabet" would need 18.
    RowBuffer value(c.text ? std::vector<Column>{{DBTYPE_WSTR, width, 2}} : std::vector<Column>{{DBTYPE_I4, 4, 1}});
    if (c.text) value.SetText(0, c.text);
    else value.Set<LONG>(0, c.number);
    HACCESSOR accessor = value.CreateAccessor(m_rowset.Get());
    std::vector<LONG> found;
    // Five rows can match at most five times, so ten rounds leave room for the end and still stop
    // a search that never reports it.
    for (int guard = 0; guard < 10; ++guard) {
        HROW row[1] = {};
        HROW* p = row;
        DBCOUNTITEM obtained = 0;
        HRESULT hr = find->FindNextRow(DB_NULL_HCHAPTER, accessor, value.Data(), c.op, 0, nullptr, 0, 1, &obtained, &p);
        if (hr != S_OK) {
            EXPECT_EQ(hr, DB_S_ENDOFROWSET);
            break;
        }
        // Read fills m_row and leaves the sought value's own buffer alone, so the same value
        // serves the next round.
        std::vector<LONG> one = Read(obtained, row);
        found.insert(found.end(), one.begin(), one.end());
    }
    EXPECT_EQ(found, c.found);
}

// Row 4 holds NULL in s and appears in no text result, not even for the negated operators. Text
// order is not by character code: "Gamma" counts as greater than "c" and is absent from the values
// below "b", although a capital G has the lower code. Without the case flag, "alpha" begins only
// "alphabet"; with it, "Alpha" matches as well.
INSTANTIATE_TEST_SUITE_P(
    CompareOperators, Find,
    ::testing::Values(FindCase{DBCOMPAREOPS_EQ, nullptr, 3, {3}}, FindCase{DBCOMPAREOPS_NE, nullptr, 3, {1, 2, 4, 5}},
                      FindCase{DBCOMPAREOPS_LT, nullptr, 3, {1, 2}}, FindCase{DBCOMPAREOPS_LE, nullptr, 3, {1, 2, 3}},
                      FindCase{DBCOMPAREOPS_GT, nullptr, 3, {4, 5}}, FindCase{DBCOMPAREOPS_GE, nullptr, 4, {4, 5}},
                      FindCase{DBCOMPAREOPS_EQ, L"beta", 0, {2}},
                      FindCase{DBCOMPAREOPS_EQ | DBCOMPAREOPS_CASEINSENSITIVE, L"ALPHA", 0, {1}},
                      FindCase{DBCOMPAREOPS_BEGINSWITH, L"alpha", 0, {5}},
                      FindCase{DBCOMPAREOPS_BEGINSWITH | DBCOMPAREOPS_CASEINSENSITIVE, L"alpha", 0, {1, 5}},
                      FindCase{DBCOMPAREOPS_CONTAINS, L"mm", 0, {3}},
                      FindCase{DBCOMPAREOPS_NOTCONTAINS | DBCOMPAREOPS_CASEINSENSITIVE, L"a", 0, {}},
                      FindCase{DBCOMPAREOPS_GT, L"c", 0, {3}},
                      // Row values longer and shorter than the sought one compare whole.
                      FindCase{DBCOMPAREOPS_EQ, L"alpha", 0, {}}, FindCase{DBCOMPAREOPS_NE, L"beta", 0, {1, 3, 5}},
                      FindCase{DBCOMPAREOPS_NE | DBCOMPAREOPS_CASEINSENSITIVE, L"ALPHA", 0, {2, 3, 5}},
                      FindCase{DBCOMPAREOPS_LT, L"b", 0, {1, 5}}, FindCase{DBCOMPAREOPS_LE, L"alphabet", 0, {1, 5}},
                      FindCase{DBCOMPAREOPS_GT | DBCOMPAREOPS_CASEINSENSITIVE, L"alpha", 0, {2, 3, 5}},
                      FindCase{DBCOMPAREOPS_GE, L"beta", 0, {2, 3}},
                      FindCase{DBCOMPAREOPS_BEGINSWITH, L"alphabets", 0, {}},
                      FindCase{DBCOMPAREOPS_NOTBEGINSWITH, L"alpha", 0, {1, 2, 3}},
                      FindCase{DBCOMPAREOPS_NOTBEGINSWITH | DBCOMPAREOPS_CASEINSENSITIVE, L"al", 0, {2, 3}},
                      FindCase{DBCOMPAREOPS_CONTAINS, L"pha", 0, {1, 5}},
                      FindCase{DBCOMPAREOPS_CONTAINS | DBCOMPAREOPS_CASEINSENSITIVE, L"AMM", 0, {3}},
                      FindCase{DBCOMPAREOPS_NOTCONTAINS, L"et", 0, {1, 3}}));

}  // namespace
}  // namespace sqliteprov_test
