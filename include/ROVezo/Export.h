// How the library's classes and functions cross the DLL boundary.
#pragma once

#ifdef ROVEZO_BUILDING_DLL
#define ROVEZO_API __declspec(dllexport)
#else
#define ROVEZO_API __declspec(dllimport)
#endif
