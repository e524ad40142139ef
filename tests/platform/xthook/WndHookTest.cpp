/*
 * Checks how a CXTWndHook places a handler in front of a window's own procedure and takes it away
 * again. The tests send messages to helper windows and compare the reply, the handler's counter
 * and the window's own record, which together show who received each message. They cover passing
 * on and swallowing, several hooks on one window, refused handles, a change of window and the
 * window's destruction.
 */
#include <XTWndHook.h>
#include <gtest/gtest.h>

#include "support/OwnThreadWindow.h"
#include "support/RecordingWindow.h"

namespace {

using testing_support::kAnswer;
using testing_support::kAskMessage;
using testing_support::OwnThreadWindow;

// The window alone answers this with 0 and the handler with 7, so the reply tells which of them
// dealt with it.
constexpr UINT kHandledByHook = WM_USER + 2;

// A handler that counts the ask message and ends kHandledByHook itself with 7.
CXTWndHook::Handler Counting(int& nAsked) {
    // The counter is captured by reference and must outlive the hook. Returning true makes rResult
    // the reply and keeps the message from the window; false passes it on, even after counting.
    return [&nAsked](UINT message, WPARAM, LPARAM, LRESULT& rResult) {
        if (message == kAskMessage) ++nAsked;
        if (message != kHandledByHook) return false;
        rResult = 7;
        return true;
    };
}

TEST(CXTWndHookTest, PassesMessagesOnUnlessItHandlesThem) {
    OwnThreadWindow window;
    int nAsked = 0;
    CXTWndHook hook;
    ASSERT_TRUE(hook.HookWindow(window.Handle(), Counting(nAsked)));
    EXPECT_EQ(hook.GetHookedWindow(), window.Handle());

    EXPECT_EQ(SendMessageW(window.Handle(), kAskMessage, 0, 0), kAnswer);
    EXPECT_EQ(nAsked, 1);
    EXPECT_EQ(window.Seen(kAskMessage), 1);

    EXPECT_EQ(SendMessageW(window.Handle(), kHandledByHook, 0, 0), 7);
    EXPECT_EQ(window.Seen(kHandledByHook), 0);

    hook.UnhookWindow();
    EXPECT_EQ(hook.GetHookedWindow(), nullptr);
    EXPECT_EQ(SendMessageW(window.Handle(), kHandledByHook, 0, 0), 0);
    EXPECT_EQ(window.Seen(kHandledByHook), 1);
    EXPECT_EQ(nAsked, 1);
}

TEST(CXTWndHookTest, HooksOnOneWindowComeOffInAnyOrder) {
    // Hooks on one window form a chain, so removing the older and removing the newer are different
    // cases; the one that stays must go on working in both.
    for (bool firstComesOffFirst : {true, false}) {
        SCOPED_TRACE(firstComesOffFirst ? "first hook off first" : "second hook off first");
        OwnThreadWindow window;
        int nAsked[2] = {0, 0};
        CXTWndHook hooks[2];
        ASSERT_TRUE(hooks[0].HookWindow(window.Handle(), Counting(nAsked[0])));
        ASSERT_TRUE(hooks[1].HookWindow(window.Handle(), Counting(nAsked[1])));
        EXPECT_EQ(SendMessageW(window.Handle(), kAskMessage, 0, 0), kAnswer);

        const int off = firstComesOffFirst ? 0 : 1;
        const int stays = 1 - off;
        hooks[off].UnhookWindow();
        EXPECT_EQ(SendMessageW(window.Handle(), kAskMessage, 0, 0), kAnswer);
        EXPECT_EQ(nAsked[off], 1);
        // The removed hook stays at the 1 from the first message, while the other has counted
        // both.
        EXPECT_EQ(nAsked[stays], 2);

        hooks[stays].UnhookWindow();
        EXPECT_EQ(SendMessageW(window.Handle(), kAskMessage, 0, 0), kAnswer);
        EXPECT_EQ(nAsked[stays], 2);
        EXPECT_EQ(window.Seen(kAskMessage), 3);
    }
}

TEST(CXTWndHookTest, RefusesHandlesItCannotHook) {
    testing_support::RecordingWindow otherThreads;
    OwnThreadWindow gone;
    // Read before Destroy, so that the value of a handle that is no longer valid can be tried
    // below.
    const HWND goneHandle = gone.Handle();
    gone.Destroy();
    struct Case {
        const char* what;
        HWND hWnd;
    } cases[] = {
        {"no window", nullptr},
        {"a destroyed window", goneHandle},
        {"a window of another thread", otherThreads.Handle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnThreadWindow held;
        int nAsked = 0;
        CXTWndHook hook;
        ASSERT_TRUE(hook.HookWindow(held.Handle(), Counting(nAsked)));
        // A refused call still lets go of the window held before, so a caller cannot count on the
        // old hook after a failure.
        EXPECT_FALSE(hook.HookWindow(c.hWnd, Counting(nAsked)));
        EXPECT_EQ(hook.GetHookedWindow(), nullptr);
        // The window held before is no longer hooked.
        SendMessageW(held.Handle(), kAskMessage, 0, 0);
        EXPECT_EQ(nAsked, 0);
    }
    // A reply of 0 instead of 7 shows that the refused attempt left no handler on that window.
    EXPECT_EQ(SendMessageW(otherThreads.Handle(), kHandledByHook, 0, 0), 0);
    EXPECT_EQ(otherThreads.Messages(kHandledByHook).size(), 1u);
}

TEST(CXTWndHookTest, HookingAnotherWindowLetsTheFirstGo) {
    OwnThreadWindow first;
    OwnThreadWindow second;
    int nAsked = 0;
    CXTWndHook hook;
    ASSERT_TRUE(hook.HookWindow(first.Handle(), Counting(nAsked)));
    ASSERT_TRUE(hook.HookWindow(second.Handle(), Counting(nAsked)));
    EXPECT_EQ(hook.GetHookedWindow(), second.Handle());
    // Both handlers share one counter, so 0 after this message proves that the first window was
    // released.
    SendMessageW(first.Handle(), kAskMessage, 0, 0);
    EXPECT_EQ(nAsked, 0);
    SendMessageW(second.Handle(), kAskMessage, 0, 0);
    EXPECT_EQ(nAsked, 1);
}

TEST(CXTWndHookTest, ADestroyedWindowUnhooksItself) {
    int nDestroyMessages = 0;
    {
        CXTWndHook hook;
        OwnThreadWindow window;
        ASSERT_TRUE(hook.HookWindow(window.Handle(), [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message == WM_NCDESTROY) ++nDestroyMessages;
            // False lets WM_NCDESTROY reach the window too, which the Seen check below relies on.
            return false;
        }));
        window.Destroy();
        EXPECT_EQ(hook.GetHookedWindow(), nullptr);
        EXPECT_EQ(window.Seen(WM_NCDESTROY), 1);
    }  // the hook's end touches no window
    // Read after the hook's destructor has run, so a second delivery from there would show as 2.
    EXPECT_EQ(nDestroyMessages, 1);
}

}  // namespace
