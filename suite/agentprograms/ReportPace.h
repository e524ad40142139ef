// Which of an agent's progress records reach its window (see AgentProgress.h): of each
// run of records the first and the last, and between them at most one every
// kAgentProgressIntervalMs, so that the reports cost a load a fixed share of it whatever
// its size. A run starts with the agent's first record, with another number of records
// in all, or when the count goes back.
#pragma once

#include "AgentProgress.h"

#include <cstddef>

namespace agentprograms {

class CReportPace {
public:
    // Whether the record nDone of nTotal, made at nNowMs, is to be reported.
    bool Due(size_t nDone, size_t nTotal, ULONGLONG nNowMs) {
        const bool first = !m_bReported || nTotal != m_nTotal || nDone < m_nDone;
        const bool again = !first && nDone == m_nDone;
        if (!first && (again || (nDone != nTotal && nNowMs - m_nAtMs < suitecommon::kAgentProgressIntervalMs)))
            return false;
        m_bReported = true;
        m_nDone = nDone;
        m_nTotal = nTotal;
        m_nAtMs = nNowMs;
        return true;
    }

private:
    bool m_bReported = false;
    size_t m_nDone = 0, m_nTotal = 0;
    ULONGLONG m_nAtMs = 0;
};

}  // namespace agentprograms
