// The suite's companion library: the suite's common folder, joining paths, and starting
// a program and waiting for it. Also the constructor of CStrLength (ROVezo/StrLength.h).
#pragma once

#include <afxstr.h>

#ifdef VIREV_BUILDING_DLL
#define VIREV_API __declspec(dllexport)
#else
#define VIREV_API __declspec(dllimport)
#endif

// The kind of text a CStrLength measures. The values carry no meaning here; any 32-bit
// value is kept as given.
enum StrType : int {
    STRTYPE_DEFAULT = 0,
};

// The suite's common folder, with no trailing separator: the per-user value "CommonPath"
// of "Software\<application's registry key>" when it is set, otherwise the folder that
// holds this library.
VIREV_API CString GetCommonPath();

// The name inside the folder: the two joined with exactly one backslash, whatever
// separators the folder ends or the name begins with.
VIREV_API CString operator^(const CString& strFolder, const CString& strName);

// Starts the program of an agent command line "<program path> /WND:<window> /OP:<text>"
// and waits for it. The program path is the text before the last " /WND:" and is given to
// the platform as the program to start, so a path with blanks is never read as a shorter
// one; the program receives the command line unchanged. Sent messages to the calling
// thread's windows are handled while it waits. nTimeoutMs: 0 and 0xFFFFFFFF wait without
// a limit; at the limit the wait ends with false and the program keeps running.
// nReserved: 0. True only when the program started and ended with exit code 0 in time;
// false, starting nothing, when the line has no " /WND:" or nothing before it.
// After false, GetLastError() says why: the platform's error when the program could not be
// started (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...), ERROR_INVALID_PARAMETER for a
// line without a program, ERROR_TIMEOUT at the time limit, and ERROR_SUCCESS when the
// program ran and ended with another exit code than 0.
VIREV_API bool CreateProcessAndWait(const wchar_t* pszCommandLine, unsigned long nTimeoutMs, unsigned long nReserved);
