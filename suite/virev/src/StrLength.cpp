/*
 * Keeps both constructor arguments exactly as given, without measuring any text.
 */
#include <ROVezo/StrLength.h>

CStrLength::CStrLength(StrType eType, unsigned long nLength) : m_nFirst(eType), m_nSecond(nLength) {}
