// A picture of part of the screen, as the X display shows it, saved as a bitmap file
// and asked whether a rectangle of it holds anything drawn.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace demo_testing {

class ScreenPicture {
public:
    // The screen's pixels inside the rectangle (screen coordinates); empty when it
    // cannot be taken.
    explicit ScreenPicture(const RECT& area);

    bool Empty() const { return m_pixels.empty(); }
    // A 32-bit top-down bitmap file.
    bool Save(const std::wstring& path) const;
    // How many different colours the part of the picture under the rectangle (screen
    // coordinates) holds, counted up to nEnough; 0 for a rectangle outside the picture.
    size_t Colours(const RECT& part, size_t nEnough = SIZE_MAX) const;

private:
    RECT m_area;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<uint32_t> m_pixels;  // rows from the top, 0x00RRGGBB
};

}  // namespace demo_testing
