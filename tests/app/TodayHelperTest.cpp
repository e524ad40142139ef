/*
 * Checks that CTodayHelper works out its five dates from the local clock, hands them out
 * unchanged, and works them out again when its hooked window receives WM_TIMECHANGE. Most hook
 * tests plant an old date in the helper, send the message and see whether the old date is still
 * there. Because SendMessageW returns after the message is handled, the result can be read at
 * once. Copying, assignment and windows that cannot be hooked are tested the same way.
 */
#include <ROVezo/Helpers.h>
#include <gtest/gtest.h>

#include "support/OwnThreadWindow.h"
#include "ReferenceDates.h"
#include "support/RecordingWindow.h"

namespace {

using testing_support::kAnswer;
using testing_support::kAskMessage;
using testing_support::OwnThreadWindow;

// Lets a test put chosen dates into a helper, as if they had been worked out long ago.
class ProbeTodayHelper : public CTodayHelper {
public:
    using CTodayHelper::CTodayHelper;
    // Writes the inherited members directly, so the getters can be tested with values the clock
    // would not give.
    void Hold(const COleDateTime& today, const COleDateTime& thisWeek, const COleDateTime& nextWeek,
              const COleDateTime& thisMonth, const COleDateTime& nextMonth) {
        m_dtToday = today;
        m_dtThisWeek = thisWeek;
        m_dtNextWeek = nextWeek;
        m_dtThisMonth = thisMonth;
        m_dtNextMonth = nextMonth;
    }
    // All five dates get the same old day, so looking at one of them is enough to tell whether a
    // recalculation took place.
    void HoldStale() {
        COleDateTime stale(2001, 5, 5, 0, 0, 0);
        Hold(stale, stale, stale, stale, stale);
    }
};

struct Dates {
    COleDateTime today, thisWeek, nextWeek, thisMonth, nextMonth;
};

// Reads through the public getters, so each comparison of held dates tests them too.
Dates Held(const CTodayHelper& h) {
    return {h.GetToday(), h.GetFirstDayOfThisWeek(), h.GetFirstDayOfNextWeek(), h.GetFirstDayOfThisMonth(),
            h.GetFirstDayOfNextMonth()};
}

void ExpectSame(const COleDateTime& a, const COleDateTime& b) {
    EXPECT_EQ(a.GetStatus(), b.GetStatus());
    // Compares the raw number as well as the status, so an invalid or null date must also keep its
    // stored value.
    EXPECT_EQ(a.m_dt, b.m_dt);
}

void ExpectSame(const Dates& a, const Dates& b) {
    ExpectSame(a.today, b.today);
    ExpectSame(a.thisWeek, b.thisWeek);
    ExpectSame(a.nextWeek, b.nextWeek);
    ExpectSame(a.thisMonth, b.thisMonth);
    ExpectSame(a.nextMonth, b.nextMonth);
}

// The dates a helper works out now; a test that crosses midnight takes them again.
Dates Expected() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    rovezo::ReferenceDates d = rovezo::WorkOutReferenceDates(now.wYear, now.wMonth, now.wDay,
                                                             rovezo::UserFirstDayOfWeek());
    return {d.today, d.thisWeek, d.nextWeek, d.thisMonth, d.nextMonth};
}

bool IsStale(const CTodayHelper& h) { return h.GetToday() == COleDateTime(2001, 5, 5, 0, 0, 0); }

TEST(CTodayHelperTest, TakesTheLocalDateAtMidnight) {
    // Taken on both sides of the construction: if midnight falls between, the helper may hold
    // either day, and the one matching its today is compared.
    const Dates before = Expected();
    CTodayHelper helper;
    const Dates after = Expected();
    const Dates held = Held(helper);
    ExpectSame(held, held.today == before.today ? before : after);

    EXPECT_EQ(held.today.GetStatus(), COleDateTime::valid);
    // An OLE date counts days in its whole part and the time in its fraction, so a value equal to
    // its truncation has no time of day.
    EXPECT_EQ(held.today.m_dt, static_cast<double>(static_cast<long>(held.today.m_dt)));  // midnight
    // The week begins on the user's first day of the week (locale: 0 Monday .. 6 Sunday).
    EXPECT_EQ(held.thisWeek.GetDayOfWeek(), (rovezo::UserFirstDayOfWeek() + 1) % 7 + 1);
    EXPECT_TRUE(held.thisWeek <= held.today && held.today < held.nextWeek);
    EXPECT_EQ((held.nextWeek - held.thisWeek).GetTotalDays(), 7.0);
    EXPECT_EQ(held.thisMonth.GetDay(), 1);
    EXPECT_EQ(held.thisMonth.GetMonth(), held.today.GetMonth());
    EXPECT_EQ(held.nextMonth.GetDay(), 1);
    // The remainder wraps the year: December gives 12 % 12 + 1 = 1, and November gives 11 + 1 =
    // 12.
    EXPECT_EQ(held.nextMonth.GetMonth(), held.today.GetMonth() % 12 + 1);
}

TEST(CTodayHelperTest, GettersHandOutWhatIsHeldEveryTime) {
    // Built from a real day before the status is changed, so there is a nonzero value that a
    // getter could lose.
    COleDateTime invalid(2026, 12, 22, 0, 0, 0);
    invalid.SetStatus(COleDateTime::invalid);
    COleDateTime null(2026, 12, 23, 0, 0, 0);
    null.SetStatus(COleDateTime::null);
    const Dates chosen = {invalid, null, COleDateTime(1999, 1, 1, 0, 0, 0), COleDateTime(2030, 6, 1, 12, 30, 0),
                          COleDateTime(-2.25)};
    ProbeTodayHelper helper;
    helper.Hold(chosen.today, chosen.thisWeek, chosen.nextWeek, chosen.thisMonth, chosen.nextMonth);
    // Repeated reads must neither recalculate nor normalize: the 12:30 time and the negative value
    // have to come back as they were put in.
    for (int i = 0; i < 3; ++i) ExpectSame(Held(helper), chosen);
}

TEST(CTodayHelperTest, ATimeChangeOfTheHookedWindowWorksTheDatesOutAgain) {
    OwnThreadWindow window;
    ProbeTodayHelper helper(window.Handle());
    // Must follow the construction, which works out current dates and would overwrite the old
    // ones.
    helper.HoldStale();

    // Other messages change nothing and still reach the window.
    EXPECT_EQ(SendMessageW(window.Handle(), kAskMessage, 0, 0), kAnswer);
    EXPECT_TRUE(IsStale(helper));

    const Dates before = Expected();
    SendMessageW(window.Handle(), WM_TIMECHANGE, 0, 0);
    const Dates after = Expected();
    const Dates held = Held(helper);
    ExpectSame(held, held.today == before.today ? before : after);
    // The helper passes the message on, and the window gets it exactly once.
    EXPECT_EQ(window.Seen(WM_TIMECHANGE), 1);
}

TEST(CTodayHelperTest, CopiesHookTheSameWindowOnTheirOwn) {
    OwnThreadWindow window;
    OwnThreadWindow other;
    // Kept on the heap so it can be destroyed while its copies are still in use.
    auto* original = new ProbeTodayHelper(window.Handle());
    ProbeTodayHelper copy(*original);
    ProbeTodayHelper assigned(other.Handle());
    // Moves this helper from the other window to the one that copy hooks.
    assigned = copy;
    delete original;  // the copies' hooks stay in the window's chain

    copy.HoldStale();
    assigned.HoldStale();
    // Sent to the former window, this must leave the old date in place.
    SendMessageW(other.Handle(), WM_TIMECHANGE, 0, 0);
    EXPECT_TRUE(IsStale(assigned));  // the assigned helper let its own window go

    SendMessageW(window.Handle(), WM_TIMECHANGE, 0, 0);
    EXPECT_FALSE(IsStale(copy));
    EXPECT_FALSE(IsStale(assigned));
    // Two helpers hook the window by now, yet one message sent must still arrive as one.
    EXPECT_EQ(window.Seen(WM_TIMECHANGE), 1);

    ProbeTodayHelper& self = assigned;
    assigned = self;
    // The previous message refreshed the dates, so the old one is planted again to show that the
    // hook survived self-assignment.
    assigned.HoldStale();
    SendMessageW(window.Handle(), WM_TIMECHANGE, 0, 0);
    EXPECT_FALSE(IsStale(assigned));
}

TEST(CTodayHelperTest, WindowsItCannotHookLeaveTheDatesAsTheyAre) {
    testing_support::RecordingWindow otherThreads;
    OwnThreadWindow destroyedFirst;
    ProbeTodayHelper fromOtherThread(otherThreads.Handle());
    ProbeTodayHelper outlivesItsWindow(destroyedFirst.Handle());
    // Destroyed while its helper is still alive, so the helper later has to clean up without its
    // window.
    destroyedFirst.Destroy();
    for (ProbeTodayHelper* helper : {&fromOtherThread, &outlivesItsWindow}) {
        // The construction must deliver usable dates even where the hook cannot work.
        EXPECT_EQ(helper->GetToday().GetStatus(), COleDateTime::valid);
        helper->HoldStale();
    }
    SendMessageW(otherThreads.Handle(), WM_TIMECHANGE, 0, 0);
    EXPECT_TRUE(IsStale(fromOtherThread));
    EXPECT_TRUE(IsStale(outlivesItsWindow));
}

}  // namespace
