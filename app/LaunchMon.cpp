/*
 * Starts a launch monitor as not loaded with its values at zero, and copies it member by member.
 */
#include "ROVezo/Helpers.h"

CLaunchMon::CLaunchMon() noexcept : m_dwValue1(0), m_bLoaded(false), m_dwValue2(0), m_dwValue3(0), m_dwValue4(0) {}
CLaunchMon::CLaunchMon(const CLaunchMon& other) noexcept = default;
CLaunchMon& CLaunchMon::operator=(const CLaunchMon& other) noexcept = default;

bool CLaunchMon::IsLoaded() const noexcept { return m_bLoaded; }
