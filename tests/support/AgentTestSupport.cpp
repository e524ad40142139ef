#include "AgentTestSupport.h"
#include "support/RawRegistry.h"
#include "core/Handle.h"

#include "support/TestApp.h"
#include "support/Wait.h"

#include <sstream>

namespace agent_testing {

namespace {

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    rovezo::UniqueFind find(FindFirstFileW((path + L"\\*").c_str(), &data));
    if (find) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(child);
            else DeleteFileW(child.c_str());
        } while (FindNextFileW(find.Get(), &data));
    }
    RemoveDirectoryW(path.c_str());
}

std::wstring ReadUtf16File(const std::wstring& path) {
    rovezo::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::wstring();
    std::wstring text(GetFileSize(file.Get(), nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    if (!text.empty())
        ReadFile(file.Get(), &text[0], static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    text.resize(read / sizeof(wchar_t));
    return text;
}

const wchar_t kThreadWindowClass[] = L"AgentTestThreadWindow";

}  // namespace

ScopedEnvironment::ScopedEnvironment(const wchar_t* pszName, const std::wstring& value) : m_name(pszName) {
    SetEnvironmentVariableW(pszName, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() { SetEnvironmentVariableW(m_name.c_str(), nullptr); }

ScratchFolder::ScratchFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static LONG counter = 0;
    m_path = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(InterlockedIncrement(&counter));
    CreateDirectoryW(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(m_path); }

AgentRecorder::AgentRecorder()
    : m_folder(L"AgentRecord"), m_file(m_folder.Path() + L"\\runs.txt"), m_record(L"ROVEZO_AGENT_RECORD", m_file) {}

std::vector<AgentRun> AgentRecorder::Runs() const {
    std::vector<AgentRun> runs;
    std::wistringstream text(ReadUtf16File(m_file));
    AgentRun run;
    for (std::wstring line; std::getline(text, line);) {
        if (line.empty()) {
            runs.push_back(run);
            run = AgentRun();
            continue;
        }
        size_t eq = line.find(L'=');
        std::wstring key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == L"program") run.program = value;
        else if (key == L"line") run.line = value;
        else if (key == L"password") run.password = value;
        else if (key == L"exit") run.exitCode = value;
    }
    return runs;
}

ThreadWindow::ThreadWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kThreadWindowClass;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    m_hWnd = CreateWindowExW(0, kThreadWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
}

ThreadWindow::~ThreadWindow() {
    if (m_hWnd) DestroyWindow(m_hWnd);
}

LRESULT CALLBACK ThreadWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ThreadWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && message >= WM_USER) {
        MSG msg{};
        msg.hwnd = hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        self->m_received.push_back(msg);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

void WriteUserText(const std::wstring& subPath, const wchar_t* pszName, const std::wstring& text) {
    std::wstring path = testing_support::TestApp().SoftwareKey() + (subPath.empty() ? L"" : L"\\" + subPath);
    raw_registry::WriteText(HKEY_CURRENT_USER, path, pszName, text);
}

bool SameFile(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

std::wstring StandInAgentPath() { return testing_support::TestFolder() + L"\\StandInAgent.exe"; }

std::wstring StandInCommonFolder() { return testing_support::TestFolder() + L"\\StandInSuite"; }

std::wstring UtilFolder() { return StandInCommonFolder() + L"\\Util"; }

void UseStandInCommonFolder() { WriteUserText(L"", L"CommonPath", StandInCommonFolder()); }

}  // namespace agent_testing

namespace agent_testing {

CommonFolderWithDecoys::CommonFolderWithDecoys(const std::wstring& program)
    : m_scratch(L"AgentDecoys"), m_common(m_scratch.Path() + L"\\Common Files\\Suite Data"), m_program(program) {
    const std::wstring agent = StandInAgentPath();
    CreateDirectoryW((m_scratch.Path() + L"\\Common Files").c_str(), nullptr);
    CreateDirectoryW(m_common.c_str(), nullptr);
    CreateDirectoryW((m_common + L"\\Util").c_str(), nullptr);
    CopyFileW(agent.c_str(), ProgramPath().c_str(), FALSE);
    CopyFileW(agent.c_str(), (m_scratch.Path() + L"\\Common.exe").c_str(), FALSE);
    CopyFileW(agent.c_str(), (m_scratch.Path() + L"\\Common Files\\Suite.exe").c_str(), FALSE);
}

}  // namespace agent_testing
