/*
 * Pins down the text class and the simpler string class beneath it: searching, trimming,
 * formatting, editing, buffer access, tokenizing and memory ownership. Table-driven cases cover
 * the boundaries, and the remaining checks run in sequence on one text, so there each expected
 * value depends on the edits before it. The closing tests place a counting heap under a string
 * manager to see which blocks are live at each step. Errors surface as framework exceptions thrown
 * by pointer, which the handlers here must delete.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

// An empty text is found at the start position, while a negative start finds nothing. The start
// INT_MAX guards against overflow when a length is added to it. From 2 in "abcabc", "bc" is next
// found at 4; from 5 only one character remains, so it cannot match.
TEST(CStringTest, FindCoversCharactersTextsAndStartPositions) {
    const CString text(L"abcabc");
    struct Case {
        const wchar_t* sub;
        int start;
        int expected;
    } cases[] = {
        {L"bc", 0, 1},  {L"bc", 2, 4}, {L"bc", 5, -1}, {L"", 0, 0},         {L"abcabcd", 0, -1},
        {L"a", -1, -1}, {L"a", 6, -1}, {L"a", 7, -1},  {L"c", INT_MAX, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(text.Find(c.sub, c.start), c.expected) << c.sub << " from " << c.start;
    EXPECT_EQ(text.Find(L'c'), 2);
    EXPECT_EQ(text.Find(L'c', 3), 5);
    // The terminator is not part of the text, so searching for it fails.
    EXPECT_EQ(text.Find(L'\0'), -1);
    EXPECT_EQ(text.ReverseFind(L'a'), 3);
    // Gives the first position holding any character of the set: "x" is absent and "c" is at 2.
    EXPECT_EQ(text.FindOneOf(L"xc"), 2);
    EXPECT_EQ(text.Find(static_cast<const wchar_t*>(nullptr)), -1);
}

TEST(CStringTest, TrimRemovesWhiteSpaceOrGivenCharactersAtBothEnds) {
    struct Case {
        const wchar_t* in;
        const wchar_t* trimmed;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"  N970  ", L"N970", L"N970  ", L"  N970"},
        {L"\t\r\n N 970 \n", L"N 970", L"N 970 \n", L"\t\r\n N 970"},
        {L"    ", L"", L"", L""},
        {L"", L"", L"", L""},
        {L"x", L"x", L"x", L"x"},
    };
    for (const Case& c : cases) {
        // A fresh string is built for each call because trimming changes the string itself.
        EXPECT_STREQ(CString(c.in).Trim(), c.trimmed) << c.in;
        EXPECT_STREQ(CString(c.in).TrimLeft(), c.left) << c.in;
        EXPECT_STREQ(CString(c.in).TrimRight(), c.right) << c.in;
    }
    EXPECT_STREQ(CString(L"xxAxx").Trim(L'x'), L"A");
    // The argument is a set of characters, not a prefix or suffix, so "-+" and "+-" both go.
    EXPECT_STREQ(CString(L"-+A+-").Trim(L"+-"), L"A");
}

TEST(CStringTest, FormatUsesWideDirectives) {
    CString s;
    s.Format(L"%s /WND:%X /OP:%s", L"C:\\Util\\PbLoad.exe", 0x1A2Bu, L"Load /MEM:ALL");
    EXPECT_STREQ(s, L"C:\\Util\\PbLoad.exe /WND:1A2B /OP:Load /MEM:ALL");
    // %05d pads 42 with zeros to 00042, and %-3d pads 5 with two spaces on the right.
    s.Format(L"%d|%u|%x|%05d|%-3d|%c|%%", -12, 7u, 255u, 42, 5, L'Z');
    EXPECT_STREQ(s, L"-12|7|ff|00042|5  |Z|%");
    s.Format(L"%X", 0u);
    EXPECT_STREQ(s, L"0");
    s.AppendFormat(L"+%s", L"tail");
    EXPECT_STREQ(s, L"0+tail");
    // Longer than any small buffer a formatter might start with.
    CString big(L'q', 5000);
    s.Format(L"[%s]", static_cast<const wchar_t*>(big));
    // The two brackets add 2 to the 5000 characters, which puts the closing one at index 5001.
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.Find(L']'), 5001);
}

TEST(CStringTest, DeleteInsertAndPiecesClampToTheText) {
    CString s(L"DREXLIN N970");
    // Delete returns the new length, not the number removed: 12 characters less 7 leaves 5.
    EXPECT_EQ(s.Delete(0, 7), 5);
    EXPECT_STREQ(s, L" N970");
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_STREQ(s, L" N9");
    // A negative start counts as 0 and the count stays 1, so " N9" becomes "N9". A start past the
    // end or a negative count removes nothing.
    EXPECT_EQ(s.Delete(-5, 1), 2);
    EXPECT_EQ(s.Delete(10, 1), 2);
    EXPECT_EQ(s.Delete(0, -1), 2);
    CString t(L"abcdef");
    EXPECT_STREQ(t.Left(2), L"ab");
    EXPECT_STREQ(t.Left(-1), L"");
    EXPECT_STREQ(t.Left(99), L"abcdef");
    EXPECT_STREQ(t.Mid(4), L"ef");
    EXPECT_STREQ(t.Mid(1, 2), L"bc");
    EXPECT_STREQ(t.Mid(9), L"");
    // The start is raised to 0 without shortening the count, so two characters still come back.
    EXPECT_STREQ(t.Mid(-3, 2), L"ab");
    EXPECT_STREQ(t.Right(2), L"ef");
    EXPECT_STREQ(t.Right(99), L"abcdef");
    // Insert returns the new length, 8, whereas Replace and Remove return how many matches they
    // handled.
    EXPECT_EQ(t.Insert(3, L"--"), 8);
    EXPECT_STREQ(t, L"abc--def");
    EXPECT_EQ(t.Replace(L"--", L"+"), 1);
    EXPECT_STREQ(t, L"abc+def");
    EXPECT_EQ(t.Remove(L'+'), 1);
    EXPECT_STREQ(t, L"abcdef");
}

TEST(CStringTest, CaseCompareAndConcatenation) {
    CString s(L"Drexlin n970");
    EXPECT_STREQ(s.Left(7).MakeUpper(), L"DREXLIN");
    EXPECT_STREQ(CString(L"ÄbC").MakeLower(), L"äbc");
    EXPECT_TRUE(CString(L"N970") == L"N970");
    EXPECT_TRUE(CString(L"N970") != L"n970");
    EXPECT_EQ(CString(L"N970").CompareNoCase(L"n970"), 0);
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    CString joined = CString(L"C:\\Common") + L'\\' + L"Util";
    EXPECT_STREQ(joined, L"C:\\Common\\Util");
    // The source is the text being grown, so its old characters must stay readable until they are
    // copied.
    joined += joined;  // appending itself
    EXPECT_STREQ(joined, L"C:\\Common\\UtilC:\\Common\\Util");
    EXPECT_STREQ(CString("narrow"), L"narrow");
    EXPECT_STREQ(CString(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST(CStringTest, BufferAccessAndCopiesAreIndependent) {
    CString s;
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"hello");
    // Without an argument the length is found from the terminator, so the writer must have placed
    // one. With a length, as in the second use below, the text is cut there: "hallo" becomes
    // "hal".
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    p = s.GetBuffer();
    p[1] = L'a';
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, L"hal");
    CString copy(s);
    // Writing to a copy must not reach the original, whether or not the two share a block until
    // then.
    copy.SetAt(0, L'X');
    EXPECT_STREQ(s, L"hal");
    EXPECT_STREQ(copy, L"Xal");
    // The cast to an rvalue reference selects the move constructor, which leaves the source empty.
    CString moved(static_cast<CString&&>(copy));
    EXPECT_STREQ(moved, L"Xal");
    EXPECT_TRUE(copy.IsEmpty());
    s = s;  // self-assignment keeps the text
    EXPECT_STREQ(s, L"hal");
}

TEST(CStringTest, OutOfRangeAccessThrowsTheFrameworkException) {
    CString s(L"ab");
    // Index 2 equals the length, so it is the first invalid one.
    try {
        (void)s.GetAt(2);
        FAIL() << "no exception";
    } catch (CInvalidArgException* e) {
        // Framework exceptions are caught by pointer, and the handler that ends them has to delete
        // them.
        e->Delete();
    }
    EXPECT_EQ(s.GetAt(1), L'b');
}

}  // namespace

namespace {

TEST(CStringTest, TokenizeSkipsRunsOfDelimitersAndEndsWithMinusOne) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        int start;
        const wchar_t* tokens;  // joined by '|'
    } cases[] = {
        {L",,a,,b,", L",", 0, L"a|b|"}, {L"a b", L"", 0, L"a b|"},  // no delimiters: the rest is one token
        {L"abc", L",", 1, L"bc|"},      {L"abc", L",", 3, L""},     // a start at the end finds nothing
        {L"abc", L",", -2, L""},        {L",,,", L",", 0, L""},
    };
    for (const Case& c : cases) {
        CString text(c.text), joined;
        int pos = c.start;
        // The position, not the token, ends the loop: it becomes -1 once no token is left. For
        // ",,a,,b," the empty stretches are skipped, giving "a" and "b" before the end.
        for (CString token = text.Tokenize(c.delimiters, pos); pos != -1; token = text.Tokenize(c.delimiters, pos))
            joined += token + L"|";
        EXPECT_EQ(joined, c.tokens) << c.text;
        EXPECT_EQ(pos, -1);
    }
}

}  // namespace

namespace {

// Counts what the texts take from it and give back.
class CCountingHeap : public CCRTHeap {
public:
    void* Allocate(size_t nBytes) override {
        ++m_nLive;
        return CCRTHeap::Allocate(nBytes);
    }
    void Free(void* p) override {
        // Freeing null returns no block, so it must not lower the count.
        if (p) --m_nLive;
        CCRTHeap::Free(p);
    }
    int m_nLive = 0;
};

TEST(CSimpleStringTest, EveryBlockGoesBackToTheManagerThatGaveIt) {
    CCountingHeap heap;
    // The heap and manager are declared before the strings and so outlive them, as the strings
    // return their blocks through both on destruction.
    CAtlStringMgr mgr(&heap);
    {
        CSimpleString a(L"abc", &mgr);
        EXPECT_EQ(heap.m_nLive, 1);
        // Passes "bc" from within the text itself, so "abc" has to become "abcbc" even if growth
        // moves the block.
        a.Append(a.GetString() + 1);  // a source inside the text, moved by the growth
        EXPECT_STREQ(a, L"abcbc");
        CSimpleString b(a);
        EXPECT_EQ(b.GetManager(), &mgr);
        EXPECT_EQ(heap.m_nLive, 2);
        // Moving hands over the block, so no new one is counted.
        CSimpleString moved(static_cast<CSimpleString&&>(b));
        EXPECT_EQ(heap.m_nLive, 2);
        EXPECT_TRUE(b.IsEmpty());
        moved.Preallocate(100);
        EXPECT_GE(moved.GetAllocLength(), 100);
        moved.FreeExtra();
        EXPECT_EQ(moved.GetAllocLength(), 5);
        moved.Empty();
        moved.FreeExtra();  // an empty text holds no block
        EXPECT_EQ(heap.m_nLive, 1);
        CString onDefault(L"x");
        CString copied(onDefault);
        // Only the characters are copied: the target stays with its own manager, so the counting
        // heap sees no new block.
        copied.SetString(a);
        EXPECT_EQ(copied.GetManager(), AfxGetStringManager());
        EXPECT_EQ(heap.m_nLive, 1);
    }
    EXPECT_EQ(heap.m_nLive, 0);
}

TEST(CSimpleStringTest, ManagersChangeOnlyForEmptyTextsAndBadCutsThrow) {
    CAtlStringMgr mgr;
    CSimpleString s(L"text", &mgr);
    // Answers true only for the invalid-argument exception; another type would escape and fail the
    // test.
    auto throws = [](auto f) {
        try {
            f();
        } catch (CInvalidArgException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    // A text with a block cannot change managers, since that block must return to the one that
    // gave it. The cuts fail because the length is 4 and Truncate takes only 0 to 4.
    EXPECT_TRUE(throws([&] { s.SetManager(AfxGetStringManager()); }));
    EXPECT_TRUE(throws([&] { s.Truncate(5); }));
    EXPECT_TRUE(throws([&] { s.Truncate(-1); }));
    // Emptying the text first is what makes the change of manager permissible.
    s.Empty();
    s.SetManager(AfxGetStringManager());
    EXPECT_EQ(s.GetManager(), AfxGetStringManager());
}

}  // namespace
