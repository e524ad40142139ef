// UTF-8 text files read and written as lines of wide text, with limits, so that a
// damaged or oversized file is refused with a reason instead of being half used.
#pragma once

#include <string>
#include <vector>

namespace simphone {

constexpr size_t kMaxTextFileBytes = 1024 * 1024;

// Lines without their line ends; a leading byte-order mark is dropped. False, with the
// reason in rError, when the file cannot be read, is larger than kMaxTextFileBytes, is
// not valid UTF-8 or holds a null character.
bool ReadUtf8Lines(const std::wstring& path, std::vector<std::wstring>& rLines, std::wstring& rError);

// Writes the lines, each ended by CR LF, into a file beside the target and then moves it
// over the target, so that a failed write leaves the old file whole.
bool WriteUtf8Lines(const std::wstring& path, const std::vector<std::wstring>& lines, std::wstring& rError);

}  // namespace simphone
