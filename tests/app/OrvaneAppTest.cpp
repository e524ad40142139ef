/*
 * Drives the one application object through its start-up, its MFC class record and its message
 * map, and checks the library's registered messages. The tests change process-wide state such as
 * the current directory and COM initialization, so each start-up test first sets the directory it
 * needs. The start-up tests cover both results of InitInstance: success moves to the program
 * folder and enables control containers, failure shows a message and does neither.
 */
#include <ROVezo/ROVezo.h>
#include <gtest/gtest.h>

#include "support/TestApp.h"
#include "support/Wait.h"

namespace {

using testing_support::TestApp;

std::wstring CurrentDirectory() {
    wchar_t dir[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, dir);
    // On success n excludes the terminating null; on failure it is 0 and the result is empty.
    return std::wstring(dir, n);
}

TEST(COrvaneAppTest, ActiveTypeStartsAtZeroAndStoresAnyValue) {
    // The initial value has to be read before the loop, because the object keeps the last value
    // stored.
    EXPECT_EQ(TestApp().GetActiveType(), 0);
    for (int v : {1, 7, -1, 0x7FFFFFFF, static_cast<int>(0x80000000)}) {
        TestApp().SetActiveType(static_cast<OrvaneType>(v));
        EXPECT_EQ(static_cast<int>(TestApp().GetActiveType()), v);
    }
}

TEST(COrvaneAppTest, InitInstanceMakesTheProgramFolderTheCurrentDirectory) {
    // Starts somewhere else, so that the later comparison proves InitInstance changed the
    // directory.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
    EXPECT_TRUE(TestApp().InitInstance());
    EXPECT_EQ(CurrentDirectory(), testing_support::TestFolder());
    EXPECT_TRUE(TestApp().MessageBoxes().empty());
    EXPECT_TRUE(AfxControlContainerEnabled());
}

TEST(COrvaneAppTest, FailingOleShowsOneMessageBoxAndLeavesTheDirectory) {
    // OLE needs a single-threaded apartment: a thread already in the multithreaded one fails it.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
    // Read back from the system, so the comparison does not depend on how Windows spells the path.
    std::wstring before = CurrentDirectory();
    EXPECT_FALSE(TestApp().InitInstance());
    auto boxes = TestApp().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Cannot initialize OLE.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_FALSE(AfxControlContainerEnabled());
    CoUninitialize();
}

TEST(COrvaneAppTest, CreateObjectThroughTheRunTimeClassRecord) {
    CRuntimeClass* record = RUNTIME_CLASS(COrvaneApp);
    EXPECT_STREQ(record->m_lpszClassName, "COrvaneApp");
    EXPECT_EQ(record->m_nObjectSize, static_cast<int>(sizeof(COrvaneApp)));
    // MFC uses schema 0xFFFF for classes that can be created dynamically but not serialized.
    EXPECT_EQ(record->m_wSchema, 0xFFFFu);
    EXPECT_EQ(record->GetBaseClass(), RUNTIME_CLASS(CWinApp));
    // Constructing a CWinApp makes the new object MFC's current application, which is why the test
    // ends by checking AfxGetApp.
    CObject* obj = record->CreateObject();
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(obj->IsKindOf(RUNTIME_CLASS(COrvaneApp)));
    EXPECT_EQ(static_cast<COrvaneApp*>(obj)->GetActiveType(), 0);
    EXPECT_EQ(obj->GetRuntimeClass(), record);
    delete obj;
    // The program's application object is the application again.
    EXPECT_EQ(AfxGetApp(), &TestApp());
}

TEST(COrvaneAppTest, MessageMapIsEmptyAndChainsToTheApplicationBase) {
    const AFX_MSGMAP* map = COrvaneApp::GetThisMessageMap();
    EXPECT_EQ(map->lpEntries[0].nSig, static_cast<UINT_PTR>(AfxSig_end));
    EXPECT_EQ(map->pfnGetBaseMap(), CWinApp::GetThisMessageMap());
    EXPECT_EQ(TestApp().ExitInstance(), 0);
}

TEST(LibraryStartTest, MessagesAreRegisteredUnderTheirNames) {
    EXPECT_EQ(OVWM_CURRENT_PHONE_CHANGED, RegisterWindowMessageW(L"OVWM_CURRENT_PHONE_CHANGED"));
    EXPECT_EQ(OVWM_PHONE_DEVICE_CHANGED, RegisterWindowMessageW(L"OVWM_PHONE_DEVICE_CHANGED"));
    // RegisterWindowMessageW returns 0 on failure and a number from 0xC000 to 0xFFFF otherwise, so
    // this also rules out a failed registration.
    EXPECT_GE(OVWM_CURRENT_PHONE_CHANGED, 0xC000u);
    EXPECT_NE(OVWM_CURRENT_PHONE_CHANGED, OVWM_PHONE_DEVICE_CHANGED);
    // The second exit in each round has no matching start; it must do no harm, and the next round
    // must be able to start again.
    for (int i = 0; i < 3; ++i) {
        InitROVezo();
        ExitROVezo();
        ExitROVezo();
    }
}

}  // namespace
