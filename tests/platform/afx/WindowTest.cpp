/*
 * Tests how window objects and window handles are tied together, and how registered window classes
 * get their names. A probe window records the messages that its map routes to it, so a test can
 * tell a handler's answer from default handling. The handle comes from creating, attaching or
 * subclassing, and each test checks that the tie ends again when the window is destroyed, detached
 * or unsubclassed. All windows here are message-only, so they need no display.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Windows assigns this number at run time, so it cannot be constexpr and goes into the map through
// the macro for registered messages.
const UINT kRegistered = RegisterWindowMessageW(L"ROVezoTest_Registered");
constexpr UINT kPlain = WM_APP + 1;

class CProbeWnd : public CWnd {
public:
    int m_created = 0;
    int m_destroyed = 0;
    std::vector<std::pair<UINT, LPARAM>> m_seen;

    afx_msg LRESULT OnPlain(WPARAM w, LPARAM l) {
        m_seen.push_back({kPlain, l});
        // The answer is the first parameter plus one, so 41 gives 42, which default handling would
        // not return.
        return static_cast<LRESULT>(w) + 1;
    }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM l) {
        m_seen.push_back({kRegistered, l});
        return 77;
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        ++m_created;
        // The base result is passed on, because -1 from this handler would abort the creation.
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy() {
        ++m_destroyed;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_MESSAGE(kPlain, OnPlain)
ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(CWndTest, DispatchesThroughTheMessageMapIncludingRegisteredMessages) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    EXPECT_EQ(wnd.m_created, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(kPlain, 41, 5), 42);
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, kRegistered, 0, 9), 77);
    EXPECT_EQ(wnd.SendMessage(WM_APP + 2), 0);  // not in the map: default handling
    ASSERT_EQ(wnd.m_seen.size(), 2u);
    EXPECT_EQ(wnd.m_seen[1], std::make_pair(kRegistered, static_cast<LPARAM>(9)));
    // The handle is saved first, since destroying the window clears the member that holds it.
    HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_destroyed, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(CWndTest, AttachBindsAHandleAndDetachGivesItBack) {
    HWND h = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CWnd wnd;
    EXPECT_TRUE(wnd.Attach(h));
    // The object already holds a handle, so a second attach is refused and the first tie stays.
    EXPECT_FALSE(wnd.Attach(h));
    EXPECT_EQ(static_cast<HWND>(wnd), h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &wnd);
    // Detaching ends only the tie: the window lives on, so the test has to destroy it itself.
    EXPECT_EQ(wnd.Detach(), h);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_TRUE(IsWindow(h));
    DestroyWindow(h);
}

TEST(CWndTest, SubclassedWindowRoutesItsMessagesThroughTheMap) {
    HWND h = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    EXPECT_EQ(::SendMessageW(h, kPlain, 1, 2), 2);
    // The original window procedure is put back before the window is destroyed. The same message
    // then gets the default answer 0 instead of 2, and the probe's record stays at one entry.
    EXPECT_EQ(wnd.UnsubclassWindow(), h);
    EXPECT_EQ(::SendMessageW(h, kPlain, 1, 2), 0);
    EXPECT_EQ(wnd.m_seen.size(), 1u);
    DestroyWindow(h);
}

// A class is named by its style and handles whole: handles that differ only above their
// low 32 bits, possible in the 64-bit build, name two classes.
TEST(AfxRegisterWndClassTest, EachStyleAndHandleNamesItsOwnClass) {
    std::vector<HBRUSH> brushes = {reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    // This value has the same low 32 bits as the first brush and differs only at bit 60, so a name
    // made from a shortened handle would collide. It is only a number here; nothing paints with
    // it.
    if constexpr (sizeof(UINT_PTR) == 8)
        brushes.push_back(reinterpret_cast<HBRUSH>((static_cast<UINT_PTR>(1) << 60) | (COLOR_WINDOW + 1)));
    std::vector<std::wstring> names;
    for (HBRUSH brush : brushes)
        for (UINT style : {0u, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW)}) {
            LPCWSTR name = AfxRegisterWndClass(style, nullptr, brush, nullptr);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::wstring(AfxRegisterWndClass(style, nullptr, brush, nullptr)), name)
                << "the same class again";
            WNDCLASSW wc{};
            ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), name, &wc));
            EXPECT_EQ(wc.hbrBackground, brush);
            EXPECT_EQ(wc.style, style);
            names.push_back(name);
        }
    // std::unique finds only neighbouring duplicates, so equal names must be sorted together
    // first. Three brushes with two styles give six names in the 64-bit build, and four otherwise.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace
