// The user's wait for a phonebook load on the phone-file path, end to end: from the call
// of CComnAgent::Load (the real agent program, reporting to a window of this thread) to
// the rows read back through PimMdb::CPhonebook. In the same run, alternating, each round
// a fresh agent process:
// - the bare start and wait of the same agent program (a line it refuses at once);
// - the floors of the load's steps, done raw: reading the phone file's bytes, SQLite
//   opening the database and replacing the rows in one transaction with the provider's
//   synchronous setting, SQLite reading them back.
// Prints the medians, the load against the bare start and against the sum of the floors,
// and how the window saw the reports (how many, the longest gap between two).
//
//   agent_load_bench [rounds] [entries...]     default: 5 rounds of 500 and 2000 entries
#include <ROVezo/ROVezo.h>

#include "PhoneFile.h"
#include "SuiteDatabases.h"
#include "core/Handle.h"
#include "support/SuiteFixture.h"
#include "support/TestApp.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

testing_support::CTestApp theApp;

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A window of this thread that takes the reports as a progress bar would.
class ReportWindow {
public:
    ReportWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ReportWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AgentLoadBenchWindow";
        RegisterClassW(&wc);
        m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_wnd.Attach(m_hWnd);
    }
    ~ReportWindow() {
        m_wnd.Detach();
        DestroyWindow(m_hWnd);
    }
    CWnd* Window() { return &m_wnd; }
    void Reset() {
        m_nReports = 0;
        m_lastAt = 0;
        m_longestGap = 0;
        m_lastDone = m_lastAll = 0;
    }
    int Reports() const { return m_nReports; }
    double LongestGap() const { return m_longestGap; }
    bool EndedOn(WPARAM done, WPARAM all) const { return m_lastDone == done && m_lastAll == all; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        static const UINT progress = RegisterWindowMessageW(L"OVWM_AGENT_PROGRESS");
        auto* self = reinterpret_cast<ReportWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (!self || message != progress) return DefWindowProcW(hWnd, message, wParam, lParam);
        const double now = Now();
        if (self->m_nReports++ > 0) self->m_longestGap = std::max(self->m_longestGap, now - self->m_lastAt);
        self->m_lastAt = now;
        self->m_lastDone = wParam;
        self->m_lastAll = static_cast<WPARAM>(lParam);
        return 0;
    }

    HWND m_hWnd = nullptr;
    CWnd m_wnd;
    int m_nReports = 0;
    double m_lastAt = 0, m_longestGap = 0;
    WPARAM m_lastDone = 0, m_lastAll = 0;
};

bool MakePhone(const std::wstring& path, int entries) {
    phonemodel::Phone phone;
    phone.groups.push_back({1, L"Friends", L""});
    for (int i = 1; i <= entries; ++i)
        phone.contacts.push_back({i % 4 ? phonemodel::Memory::ME : phonemodel::Memory::SM, i, L"Friends",
                                  L"Name " + std::to_wstring(i), L"+49 30 555" + std::to_wstring(10000 + i),
                                  L"person" + std::to_wstring(i) + L"@example.org"});
    std::wstring why;
    return simphone::SavePhone(path, phone, why);
}

// The rows through the table class, as a window lists them.
size_t ReadRowsThroughTable(const CString& file) {
    suitecommon::CSuiteDatabase db;
    PimMdb::CPhonebook table;
    std::vector<std::wstring> names;
    if (FAILED(db.Open(file)) || FAILED(db.OpenTable(table, suitecommon::kPhonebookTable))) return 0;
    for (HRESULT hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) names.emplace_back(table.m_szColumn3);
    return names.size();
}

bool BareStart(const std::wstring& program) {
    std::wstring line = program;  // no /WND: the program refuses the line at once
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    rovezo::UniqueFile nul(
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));  // its complaint
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = nul.Get();
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return false;
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    return GetExitCodeProcess(process.Get(), &code) && code == 2;  // a command line the launcher never builds
}

bool ReadBytes(const std::wstring& path) {
    rovezo::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    std::vector<char> bytes(GetFileSize(file.Get(), nullptr));
    DWORD read = 0;
    return ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The rows of the phone replaced in one transaction, as raw as SQLite goes.
bool RawReplace(const std::wstring& file, int entries) {
    const std::wstring create = suitecommon::kPhonebookTable.createSql;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open16(file.c_str(), &db) == SQLITE_OK && Exec(db, "PRAGMA synchronous=FULL") &&
              Exec(db, std::string(create.begin(), create.end()).c_str()) && Exec(db, "BEGIN IMMEDIATE") &&
              Exec(db, "DELETE FROM Phonebook");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO Phonebook (EntryIndex, Memory, Name, Number, Email, GroupName) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= entries; ++i) {
        const std::string name = "Name " + std::to_string(i), number = "+49 30 555" + std::to_string(10000 + i),
                          email = "person" + std::to_string(i) + "@example.org";
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_int(insert, 2, i % 4 ? 0 : 1);
        sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, email.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, "Friends", -1, SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

size_t RawRead(const std::wstring& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    std::vector<std::wstring> names;
    if (sqlite3_open16(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM Phonebook", -1, &select, nullptr) == SQLITE_OK)
        while (sqlite3_step(select) == SQLITE_ROW)
            names.emplace_back(static_cast<const wchar_t*>(sqlite3_column_text16(select, 2)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return names.size();
}

struct Figures {
    std::vector<double> load, bare, phone, replace, read;
    std::vector<int> reports;
    std::vector<double> gaps;
};

bool Measure(const suite_testing::SuiteFolder& suite, ReportWindow& window, int entries, int rounds, Figures& f) {
    const std::wstring phone = suite.Common() + L"\\bench.phone";
    if (!MakePhone(phone, entries)) return false;
    if (suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + phone + L"\"").exitCode != 0)
        return false;
    CComnAgent agent(nullptr, AGENT_PHONEBOOK);  // the model's family picks PBLoadObex.exe
    const std::wstring program = suite.Agent(L"PBLoadObex.exe");
    const CString file = suitecommon::DatabaseFile(suite.Common().c_str(), suitecommon::kPimDatabase);
    const std::wstring floorFile = suite.Common() + L"\\Data\\Floor.db";
    for (int i = -2; i < rounds; ++i) {  // two rounds warm up
        window.Reset();
        const double t0 = Now();
        const bool loaded = agent.Load(window.Window(), MOBILE_ALL);
        const size_t rows = ReadRowsThroughTable(file);
        const double t1 = Now();
        const bool bare = BareStart(program);
        const double t2 = Now();
        const bool bytes = ReadBytes(phone);
        const double t3 = Now();
        const bool replaced = RawReplace(floorFile, entries);
        const double t4 = Now();
        const size_t rawRows = RawRead(floorFile);
        const double t5 = Now();
        if (!loaded || rows != static_cast<size_t>(entries) || !window.EndedOn(1, 1) || !bare || !bytes || !replaced ||
            rawRows != static_cast<size_t>(entries)) {
            std::printf("round failed: load %d, rows %u, bare %d, bytes %d, raw %d, raw rows %u\n", loaded,
                        static_cast<unsigned>(rows), bare, bytes, replaced, static_cast<unsigned>(rawRows));
            return false;
        }
        if (i < 0) continue;
        f.load.push_back(t1 - t0);
        f.bare.push_back(t2 - t1);
        f.phone.push_back(t3 - t2);
        f.replace.push_back(t4 - t3);
        f.read.push_back(t5 - t4);
        f.reports.push_back(window.Reports());
        f.gaps.push_back(window.LongestGap());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {500, 2000};

    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    int result = 0;
    {
        suite_testing::SuiteFolder suite;
        ReportWindow window;
        std::printf("%7s %6s | %9s %9s %6s | %8s %8s %8s %8s %6s | %7s %7s\n", "entries", "rounds", "load ms",
                    "bare ms", "ratio", "phone ms", "write ms", "read ms", "floors", "ratio", "reports", "gap ms");
        for (int entries : sizes) {
            Figures f;
            if (!Measure(suite, window, entries, rounds, f)) {
                result = 1;
                break;
            }
            const double load = Median(f.load), bare = Median(f.bare), phone = Median(f.phone),
                         replace = Median(f.replace), read = Median(f.read);
            const double floors = bare + phone + replace + read;
            std::printf("%7d %6d | %9.1f %9.1f %6.3f | %8.2f %8.2f %8.2f %8.1f %6.3f | %7d %7.1f\n", entries, rounds,
                        load, bare, load / bare, phone, replace, read, floors, load / floors,
                        *std::max_element(f.reports.begin(), f.reports.end()),
                        *std::max_element(f.gaps.begin(), f.gaps.end()));
        }
    }
    theApp.DeleteRegistryKeys();
    return result;
}
