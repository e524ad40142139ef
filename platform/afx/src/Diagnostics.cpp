/*
 * Reports failed assertions and trace text to the debugger; a failed assertion also goes to the
 * error stream and ends the program.
 */
#include "afx.h"

#include <cstdio>
#include <cstdlib>

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d): assertion failed\n", lpszFileName ? lpszFileName : "?", nLine);
    OutputDebugStringA(text);
    std::fputs(text, stderr);
    std::abort();
}

void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
    // AfxAssertFailedLine aborts and never returns, so the call below is not reached with null.
    if (!pOb) AfxAssertFailedLine(lpszFileName, nLine);
    pOb->AssertValid();
}

void AfxTrace(LPCTSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    CString text;
    text.FormatV(lpszFormat, args);
    va_end(args);
    OutputDebugStringW(text);
}
