#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/Handle.h"

namespace {

// Counts the closes of each fake handle value; 0 is the empty value.
int g_closed[4];
void CountClose(int h) noexcept { ++g_closed[h]; }
struct CountingTraits {
    using Type = int;
    static Type Empty() noexcept { return 0; }
    static void Close(Type h) noexcept { CountClose(h); }
};
using Counted = rovezo::Owner<CountingTraits>;

}  // namespace

TEST(OwnerTest, EveryHandleIsClosedOnceWhateverPathItTakes) {
    std::fill(std::begin(g_closed), std::end(g_closed), 0);
    {
        Counted a(1);
        Counted b(std::move(a));  // moved: only b closes 1
        EXPECT_FALSE(a);
        Counted c(2);
        c = std::move(b);  // 2 closed now, 1 taken over
        c = std::move(c);  // self-move keeps it
        Counted d(3);
        EXPECT_EQ(d.Release(), 3);  // released: never closed here
        d.Reset();                  // empty: nothing to close
    }
    EXPECT_EQ(g_closed[0], 0);
    EXPECT_EQ(g_closed[1], 1);
    EXPECT_EQ(g_closed[2], 1);
    EXPECT_EQ(g_closed[3], 0);
}

TEST(OwnerTest, EachKindKnowsItsEmptyValue) {
    EXPECT_FALSE(rovezo::UniqueFile(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(rovezo::UniqueFind(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(rovezo::UniqueHandle(nullptr));
    rovezo::UniqueFile file(CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(file);
    rovezo::UniqueHandle event = rovezo::CreateAutoResetEvent();
    ASSERT_TRUE(event);
    HANDLE raw = event.Get();
    event.Reset();
    EXPECT_FALSE(SetEvent(raw));  // closed, the handle no longer names the event
}
