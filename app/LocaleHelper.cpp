/*
 * Reads the date and time pictures of a chosen locale, the user's default until another is set.
 * Each getter asks the system afresh, so nothing is cached.
 */
#include "ROVezo/Helpers.h"

namespace {
// One format picture of the locale; the platform's own buffer size is 80 characters.
CString LocaleItem(LCID lcid, LCTYPE item) {
    wchar_t buffer[80];
    // Zero means the call failed and the buffer holds nothing usable, so callers get an empty text
    // for an unknown locale.
    if (GetLocaleInfoW(lcid, item, buffer, 80) == 0) return CString();
    buffer[79] = L'\0';
    return CString(buffer);
}
}  // namespace

CLocaleHelper::CLocaleHelper() noexcept : m_lcid(LOCALE_USER_DEFAULT) {}
CLocaleHelper::CLocaleHelper(const CLocaleHelper& other) noexcept = default;
CLocaleHelper& CLocaleHelper::operator=(const CLocaleHelper& other) noexcept = default;

void CLocaleHelper::SetLocale(unsigned long lcid) noexcept { m_lcid = lcid; }
unsigned long CLocaleHelper::GetLocale() const noexcept { return m_lcid; }

CString CLocaleHelper::GetShortDateFormat() const { return LocaleItem(m_lcid, LOCALE_SSHORTDATE); }
CString CLocaleHelper::GetTimeFormatW() const { return LocaleItem(m_lcid, LOCALE_STIMEFORMAT); }
