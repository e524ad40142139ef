// The names under which consumers find the SQLite provider.
#pragma once

#include <windows.h>

// {AB0BE2D2-FBFF-4254-B881-5429B7749E05}
inline constexpr CLSID CLSID_OrvaneSQLite = {
    0xab0be2d2, 0xfbff, 0x4254, {0xb8, 0x81, 0x54, 0x29, 0xb7, 0x74, 0x9e, 0x05}};

inline constexpr const wchar_t* kOrvaneSQLiteProgId = L"Orvane.SQLite";
inline constexpr const wchar_t* kOrvaneSQLiteVersionedProgId = L"Orvane.SQLite.1";
