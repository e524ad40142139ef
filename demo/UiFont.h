// The system's dialog font (the message font of the non-client metrics), owned for the
// lifetime of the window that uses it.
#pragma once

#include <windows.h>

namespace demo {

class CUiFont {
public:
    CUiFont() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            m_hFont = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    ~CUiFont() {
        if (m_hFont) DeleteObject(m_hFont);
    }
    CUiFont(const CUiFont&) = delete;
    CUiFont& operator=(const CUiFont&) = delete;

    // The stock GUI font when the system's could not be made.
    HFONT Get() const { return m_hFont ? m_hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

private:
    HFONT m_hFont = nullptr;
};

}  // namespace demo
