#include "RestrictRegistry.h"

#include "support/TestApp.h"

namespace restrict_tests {

std::wstring RestrictKey(const std::wstring& sub) {
    return testing_support::TestApp().SoftwareKey() + L"\\Phone Editor\\Restrict\\" + sub;
}

}  // namespace restrict_tests
