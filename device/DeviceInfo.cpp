/*
 * Creates device records at port 0 and compares them without regard to port.
 */
#include "ROVezo/DeviceMonitor.h"

CDeviceInfo::CDeviceInfo() : m_nPort(0) {}

CDeviceInfo::~CDeviceInfo() = default;

bool CDeviceInfo::operator==(const CDeviceInfo& other) const {
    return m_strModel == other.m_strModel && m_strSN == other.m_strSN;
}
