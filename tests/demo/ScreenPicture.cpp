/*
 * Copies a rectangle of the screen once, in the constructor, and keeps the pixels as plain
 * numbers, so that saving and colour counting both work on the same frozen picture. GDI objects
 * live only during that copy, in small owners that release them on every way out. A failed step
 * leaves the size at zero and the pixels empty, and the other methods test for that first.
 */
#include "ScreenPicture.h"

#include "core/Handle.h"

#include <set>

namespace demo_testing {

namespace {

// The screen's device context, a memory one and a bitmap, each given back once.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() {
        if (dc) ReleaseDC(nullptr, dc);
    }
};
struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC compatible) : dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
};
struct Bitmap {
    HBITMAP bitmap;
    explicit Bitmap(HBITMAP h) : bitmap(h) {}
    ~Bitmap() {
        if (bitmap) DeleteObject(bitmap);
    }
};

BITMAPINFOHEADER Header(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;  // top-down
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    return header;
}

}  // namespace

ScreenPicture::ScreenPicture(const RECT& area) : m_area(area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    ScreenDc screen;
    MemoryDc memory(screen.dc);
    BITMAPINFO info{};
    info.bmiHeader = Header(width, height);
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes away with it, so it is copied into m_pixels
    // before this function ends.
    Bitmap bitmap(CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen.dc || !memory.dc || !bitmap.bitmap) return;
    HGDIOBJ old = SelectObject(memory.dc, bitmap.bitmap);
    const bool copied = BitBlt(memory.dc, 0, 0, width, height, screen.dc, area.left, area.top, SRCCOPY) != FALSE;
    // GDI may queue drawing calls; without the flush the bits could be read before the copy
    // reached them.
    GdiFlush();
    // A bitmap still selected into a context cannot be deleted, and the bitmap's owner, declared
    // last, is destroyed first.
    SelectObject(memory.dc, old);
    if (!copied) return;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    m_pixels.assign(p, p + static_cast<size_t>(width) * height);
    // The top byte carries no colour; clearing it lets equal colours compare equal.
    for (uint32_t& pixel : m_pixels) pixel &= 0xFFFFFF;
    m_nWidth = width;
    m_nHeight = height;
}

bool ScreenPicture::Save(const std::wstring& path) const {
    if (Empty()) return false;
    const BITMAPINFOHEADER header = Header(m_nWidth, m_nHeight);
    const DWORD pixelBytes = static_cast<DWORD>(m_pixels.size() * sizeof(uint32_t));
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + pixelBytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    rovezo::UniqueHandle out(h);
    DWORD n = 0;
    return WriteFile(h, &file, sizeof file, &n, nullptr) && WriteFile(h, &header, sizeof header, &n, nullptr) &&
           WriteFile(h, m_pixels.data(), pixelBytes, &n, nullptr) && n == pixelBytes;
}

size_t ScreenPicture::Colours(const RECT& part, size_t nEnough) const {
    RECT inside;
    if (Empty() || !IntersectRect(&inside, &part, &m_area)) return 0;
    std::set<uint32_t> colours;
    // Screen coordinates become an index by subtracting the picture's corner: with the corner at
    // (100, 50) and a width of 200, the point (103, 52) is pixel 2 * 200 + 3 = 403.
    for (LONG y = inside.top; y < inside.bottom && colours.size() < nEnough; ++y)
        for (LONG x = inside.left; x < inside.right; ++x)
            colours.insert(m_pixels[static_cast<size_t>(y - m_area.top) * m_nWidth + (x - m_area.left)]);
    return colours.size();
}

}  // namespace demo_testing
