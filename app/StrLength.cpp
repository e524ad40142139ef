/*
 * Defaults to zero for both constructor arguments, and assigns both stored numbers.
 */
#include "ROVezo/StrLength.h"

CStrLength::CStrLength() : CStrLength(static_cast<StrType>(0), 0) {}

CStrLength& CStrLength::operator=(const CStrLength& other) {
    m_nFirst = other.m_nFirst;
    m_nSecond = other.m_nSecond;
    return *this;
}
