// CString and its template form.
#include <afx.h>
#include <atlstr.h>

#include <gtest/gtest.h>

namespace {

TEST(StringExamples, BuildCompareAndCut) {
    CString s1(_T("cat"));
    CString s2 = _T("dog");
    CString s3 = s1 + _T(" and ") + s2;
    ASSERT(s3 == _T("cat and dog"));
    ASSERT(s3.GetLength() == 11);
    // Positions start at 0, so "and" begins at 4, after "cat" and a space.
    ASSERT(s3.Find(_T("and")) == 4);
    ASSERT(s3.Left(3) == _T("cat"));
    ASSERT(s3.Mid(4, 3) == _T("and"));
    ASSERT(s3.Right(3) == _T("dog"));
    ASSERT(s1.CompareNoCase(_T("CAT")) == 0);
    ASSERT(s1 < s2);
}

TEST(StringExamples, FormatAndAppendFormat) {
    CString str;
    str.Format(_T("Floating point: %.2f\n"), 12345.12345);
    ASSERT(str == _T("Floating point: 12345.12\n"));
    // For an integer the precision sets the least number of digits, so 35 is filled with zeros to
    // 000035, whatever the text beside it says.
    str.Format(_T("Left-justified integer: %.6d\n"), 35);
    ASSERT(str == _T("Left-justified integer: 000035\n"));
    str = _T("Count: ");
    // Adds to the existing text, whereas Format replaces it.
    str.AppendFormat(_T("%d of %s"), 3, _T("five"));
    ASSERT(str == _T("Count: 3 of five"));
}

TEST(StringExamples, TokenizeWalksTheTokens) {
    typedef CStringT<TCHAR, StrTraitMFC<TCHAR>> CAtlString;
    CAtlString str(_T("%First Second#Third"));
    CAtlString resToken;
    int curPos = 0;
    CString seen;
    resToken = str.Tokenize(_T("% #"), curPos);
    // Runs of delimiters are skipped, so an empty token can only mean the end; the position is
    // then -1.
    while (resToken != _T("")) {
        seen += resToken + _T("|");
        resToken = str.Tokenize(_T("% #"), curPos);
    }
    ASSERT(seen == _T("First|Second|Third|"));
    ASSERT(curPos == -1);
}

TEST(StringExamples, BufferFilledInPlace) {
    CString str(_T("Hello"));
    // Asks for room for 20 characters, because the 11 written next would not fit the old text's 5.
    LPTSTR p = str.GetBuffer(20);
    _tcscpy(p, _T("Hello world"));
    str.ReleaseBuffer();
    ASSERT(str.GetLength() == 11);
    ASSERT(_tcslen(str) == 11);
    // Sets the length to 4 and keeps the characters already there, which leaves "Hell".
    str.GetBufferSetLength(4);
    str.ReleaseBuffer(4);
    ASSERT(str == _T("Hell"));
}

TEST(StringExamples, TrimReplaceAndCase) {
    CString str(_T("  ****Hockey is best!****  "));
    // The spaces have to go first: trimming asterisks stops at the first other character, so the
    // outer spaces would shield them.
    str.Trim();
    str.Trim(_T('*'));
    ASSERT(str == _T("Hockey is best!"));
    int n = str.Replace(_T("best"), _T("fun"));
    ASSERT(n == 1);
    str.MakeUpper();
    ASSERT(str == _T("HOCKEY IS FUN!"));
    // Returns the number of characters removed, here the two spaces.
    ASSERT(str.Remove(_T(' ')) == 2);
}

TEST(StringExamples, SimpleStringsOnAManagerOfTheirOwn) {
    // This heap does no locking of its own, so only one thread at a time may use it. It comes
    // before the manager and the strings, which depend on it until they are destroyed.
    CWin32Heap heap(HEAP_NO_SERIALIZE, 0, 0);
    CAtlStringMgr mgr(&heap);
    CSimpleString str1(&mgr), str2(&mgr);
    str1.SetString(_T("Soccer is"));
    str2.SetString(_T(" an elegant game"));
    // Both texts use the same manager, and the joined text stays in the first one's.
    str1.Append(str2);
    ASSERT(_tcscmp(str1, _T("Soccer is an elegant game")) == 0);
    ASSERT(str1.GetManager() == &mgr);
    // Keeps the first 6 characters, so the appended one lands at index 6 and the length becomes 7.
    str1.Truncate(6);
    ASSERT(_tcscmp(str1, _T("Soccer")) == 0);
    str1.AppendChar(_T('!'));
    ASSERT(str1.GetLength() == 7 && str1.GetAt(6) == _T('!'));
    CString str3(_T("on the same heap"), &mgr);
    ASSERT(str3.GetManager() == &mgr);
    ASSERT(CString(str3).GetManager() == &mgr);  // a copy keeps the manager
}

}  // namespace
