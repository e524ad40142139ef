// What every framework program gets from its headers: the text-mapping macros of
// <tchar.h> and the diagnostic macros. Checks and traces run in _DEBUG builds only;
// VERIFY evaluates its expression in every build.
#pragma once

#include <tchar.h>
#include "afxver_.h"

// Writes "file(line): assertion failed" to the debugger's output and to stderr,
// then ends the program.
[[noreturn]] AFX_API void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
// printf-style, to the debugger's output.
AFX_API void AfxTrace(LPCTSTR lpszFormat, ...);

#ifdef _DEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define ASSERT_VALID(pOb) AfxAssertValidObject(pOb, __FILE__, __LINE__)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define ASSERT_VALID(pOb) ((void)0)
#endif
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE0(sz) TRACE(_T("%s"), _T(sz))
#define TRACE1(sz, p1) TRACE(_T(sz), p1)
#define TRACE2(sz, p1, p2) TRACE(_T(sz), p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(_T(sz), p1, p2, p3)
#define DEBUG_NEW new

#define ATLASSERT(expr) ASSERT(expr)
#define ATLENSURE(expr) ((expr) ? (void)0 : AfxThrowInvalidArgException())
#define ATLTRACE(...) TRACE(__VA_ARGS__)
// The category and level of a trace are ignored.
#define ATLTRACE2(category, level, ...) TRACE(__VA_ARGS__)
