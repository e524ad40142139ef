#include "ROVezo/IndexHelper.h"

CIndexHelper::CIndexHelper() : m_dwData1(0), m_dwData2(0), m_dwData3(0) {}

// The set's own copy builds a new tree node for node and frees its nodes itself when an
// allocation fails on the way.
CIndexHelper::CIndexHelper(const CIndexHelper& other)
    : m_dwData1(other.m_dwData1),
      m_dwData2(other.m_dwData2),
      m_dwData3(other.m_dwData3),
      m_setIndexes(other.m_setIndexes) {}

CIndexHelper::~CIndexHelper() = default;
