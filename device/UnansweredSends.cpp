/*
 * Drops the records kept for one window; those of other windows keep their order.
 */
#include "UnansweredSends.h"

#include <algorithm>

namespace rovezo {

void UnansweredSends::Settled(HWND hWnd) {
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [&](const auto& kept) { return kept.first == hWnd; }),
                 m_kept.end());
}

}  // namespace rovezo
