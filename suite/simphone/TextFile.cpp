/*
 * Turns a UTF-8 file into wide lines and back through the Windows file calls. Reading is a chain
 * of checks (open, size, whole read, encoding, null characters), and the text is split only after
 * the last one, so a refused file leaves rLines empty. Writing builds all the bytes in memory,
 * puts them into a ".new" file beside the target and then renames it over the target.
 */
#include "TextFile.h"
#include "core/Handle.h"

#include <windows.h>

namespace simphone {

namespace {

// Reads the calling thread's last error, so it has to run straight after the call that failed,
// before another API call can replace the code.
std::wstring SystemError(const wchar_t* what, const std::wstring& path) {
    return std::wstring(what) + L" " + path + L" (error " + std::to_wstring(GetLastError()) + L")";
}

}  // namespace

bool ReadUtf8Lines(const std::wstring& path, std::vector<std::wstring>& rLines, std::wstring& rError) {
    rLines.clear();
    rovezo::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        rError = SystemError(L"cannot open", path);
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        rError = SystemError(L"cannot read", path);
        return false;
    }
    // The check comes before the buffer is allocated, and it also keeps the later casts to DWORD
    // and int within range.
    if (size.QuadPart > static_cast<LONGLONG>(kMaxTextFileBytes)) {
        rError = path + L" is larger than " + std::to_wstring(kMaxTextFileBytes) + L" bytes";
        return false;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())) {
        rError = SystemError(L"cannot read", path);
        return false;
    }
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::wstring text;
    // MultiByteToWideChar fails for a length of 0, so an empty file, or one with just the mark,
    // skips the conversion and gives no lines.
    if (bytes.size() > start) {
        const char* p = bytes.data() + start;
        int n = static_cast<int>(bytes.size() - start);
        int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, nullptr, 0);
        if (wide <= 0) {
            rError = path + L" is not valid UTF-8 text";
            return false;
        }
        text.resize(static_cast<size_t>(wide));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, &text[0], wide);
    }
    if (text.find(L'\0') != std::wstring::npos) {
        rError = path + L" holds a null character";
        return false;
    }
    // "a\r\n\r\nb" gives "a", "" and "b". A final line break adds no empty line, and a last line
    // without one is still taken: end becomes text.size(), and pos then passes it and ends the
    // loop.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(L'\n', pos);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        rLines.push_back(line);
        pos = end + 1;
    }
    return true;
}

bool WriteUtf8Lines(const std::wstring& path, const std::vector<std::wstring>& lines, std::wstring& rError) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    std::string bytes;
    if (!text.empty()) {
        int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
        bytes.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    }
    const std::wstring temporary = path + L".new";
    {
        // The inner block closes the handle before the move. The file is opened without sharing,
        // so it could not be renamed while still open here.
        rovezo::UniqueFile file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            rError = SystemError(L"cannot create", temporary);
            return false;
        }
        DWORD written = 0;
        if (!bytes.empty() &&
            (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
             written != bytes.size())) {
            rError = SystemError(L"cannot write", temporary);
            return false;
        }
    }
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // The message is built before DeleteFileW, which could change the last error.
        rError = SystemError(L"cannot replace", path);
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace simphone
