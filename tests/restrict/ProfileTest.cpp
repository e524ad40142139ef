#include <ROVezo/Restrict.h>
#include <gtest/gtest.h>

#include "RestrictCases.h"

namespace {

using namespace restrict_tests;
using P = CRestrictProfile;

ClassUnderTest<P> Profile() {
    return {{
                {&P::m_nBrowser, L"Browser", 0},
                {&P::m_nLengthName, L"Length Name", 24},
                {&P::m_nLengthUrl, L"Length Url", 128},
                {&P::m_nLengthUser, L"Length User", 32},
                {&P::m_nLengthPassword, L"Length Password", 24},
                {&P::m_nLengthApn, L"Length Apn", 128},
                {&P::m_nLengthDialNumber, L"Length Dial Number", 24},
                {&P::m_nLengthPort, L"Length Port", 5},
                {&P::m_nLengthLingerTime, L"Length Linger Time", 3},
                {&P::m_nLengthAccessName, L"Length Access Name", 32},
            },
            {L"Length Name", L"Length Url", L"Length User", L"Length Password", L"Length Apn", L"Length Dial Number",
             L"Length Port", L"Length Linger Time", L"Browser", L"Length Access Name"},
            RestrictKey(L"Profile"),
            [](P& p) { return p.Load(); },
            [](P& p) { p.Store(); }};
}

TEST(CRestrictProfileTest, StartsAtItsDefaults) { ExpectDefaults(Profile()); }

TEST(CRestrictProfileTest, CopiesTakeEveryMember) { ExpectCopies(Profile()); }

TEST(CRestrictProfileTest, RoundTripsThroughItsKey) {
    ExpectRoundTrip(Profile());
    EXPECT_FALSE(KeyExists(RestrictKey(L"Organiser")));
}

TEST(CRestrictProfileTest, LoadStopsAtEachMissingValueInReadingOrder) {
    ExpectLoadStopsAtEachMissingValue(Profile());
}

TEST(CRestrictProfileTest, AMissingKeyChangesNothing) { ExpectMissingKeyChangesNothing(Profile()); }

}  // namespace
