/*
 * Runs SQL through the host system's sqlite3, so that a test can look at a database with a program
 * other than the provider. The SQL and a small shell script are written beside the database,
 * Wine's launcher starts the script, and polling for a marker file tells when the output is
 * complete. Paths for the shell are first turned into host paths and quoted.
 */
#include "HostSqlite.h"

#include <windows.h>

#include <fstream>
#include "core/Handle.h"
#include "support/Wait.h"
#include <sstream>

namespace sqliteprov_test {

namespace {

// Wine's kernel32 exports this function and Windows' does not, so it is looked up at run time;
// without it the result is an empty string.
std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return std::string();
    char* unix = toUnix(path.c_str());
    if (!unix) return std::string();
    std::string out = unix;
    // The name comes from the process heap and is the caller's to free once copied.
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Single quotes for the shell; the paths come from the test folder.
std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    // A quote closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string RunHostSqlite(const std::wstring& database, const std::string& sql) {
    const std::wstring stem = database + L".host";
    const std::wstring script = stem + L".sh", input = stem + L".sql", output = stem + L".out", done = stem + L".done";
    std::ofstream(input.c_str(), std::ios::binary) << sql;
    std::ofstream(script.c_str(), std::ios::binary)
        << "/usr/bin/sqlite3 -batch " << ShellQuoted(UnixPath(database)) << " < " << ShellQuoted(UnixPath(input))
        << " > " << ShellQuoted(UnixPath(output)) << " 2>&1; : > " << ShellQuoted(UnixPath(done)) << "\n";
    // Files left by an earlier call on the same database must go before the launch, or the wait
    // would see the old mark at once.
    DeleteFileW(output.c_str());
    DeleteFileW(done.c_str());

    std::string unixScript = UnixPath(script);
    // CreateProcessW may write into its command line, so it gets a modifiable string.
    std::wstring command = L"start.exe /wait /unix /bin/sh " + std::wstring(unixScript.begin(), unixScript.end());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return "<not run>";
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    // The launcher returns before the host program ends, so the script leaves a mark when done.
    if (!testing_support::WaitUntil([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000))
        return "<not finished>";

    std::ifstream in(output.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    DeleteFileW(script.c_str());
    DeleteFileW(input.c_str());
    // An open stream can keep Windows from deleting the file, so it is closed first.
    in.close();
    DeleteFileW(output.c_str());
    DeleteFileW(done.c_str());
    return text.str();
}

}  // namespace sqliteprov_test
