// Export macros of the framework layer and of extension libraries built on it.
#pragma once

#ifdef AFX_BUILDING_FRAMEWORK
#define AFX_API __declspec(dllexport)
#else
#define AFX_API __declspec(dllimport)
#endif

// An extension library defines _AFXEXT while it builds and exports its classes with this.
#ifdef _AFXEXT
#define AFX_EXT_CLASS __declspec(dllexport)
#else
#define AFX_EXT_CLASS __declspec(dllimport)
#endif
#define AFX_EXT_API AFX_EXT_CLASS
#define AFX_EXT_DATA AFX_EXT_CLASS

#ifndef PASCAL
#define PASCAL __stdcall
#endif
#ifndef AFXAPI
#define AFXAPI __stdcall
#endif
#define afx_msg
#define AFX_MSG_CALL
