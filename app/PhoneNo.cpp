/*
 * Keeps a phone number as the text given, without checking or reformatting it.
 */
#include "ROVezo/Helpers.h"

CPhoneNo::CPhoneNo() = default;
CPhoneNo::CPhoneNo(const wchar_t* pszNumber) : m_strNumber(pszNumber) {}
CPhoneNo::CPhoneNo(const CPhoneNo& other) = default;
CPhoneNo& CPhoneNo::operator=(const CPhoneNo& other) = default;
