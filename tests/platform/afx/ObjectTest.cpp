/*
 * Checks object lifetime by reference count, run-time class records, the chain of extension
 * libraries and the application object that modules share. The lifetime tests watch an outside
 * counter, because a deleted object can no longer be asked about itself. The class tests go from a
 * record to an object and from a name back to the record. The last tests compare what this program
 * sees with what an imported function reports, and they rely on the shared test application being
 * in place before they run.
 */
#include <ROVezo/OrvaneApp.h>
#include <gtest/gtest.h>

#include "support/TestApp.h"

#include <thread>
#include <vector>

extern "C" __declspec(dllimport) const wchar_t* ProbeRegistryKey();

namespace {

// Reports its own deletion by raising an int owned by the test, which must outlive the object.
class CCounted : public CCmdTarget {
public:
    explicit CCounted(int* deleted) : m_deleted(deleted) {}
    ~CCounted() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST(CCmdTargetTest, ANewObjectHoldsOneReferenceAndTheLastReleaseDeletesIt) {
    int deleted = 0;
    auto* p = new CCounted(&deleted);
    EXPECT_EQ(p->m_dwRef, 1);
    EXPECT_EQ(p->InternalAddRef(), 2u);
    EXPECT_EQ(p->InternalRelease(), 1u);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->InternalRelease(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(CCmdTargetTest, ReferencesFromManyThreadsAreCountedExactly) {
    int deleted = 0;
    auto* p = new CCounted(&deleted);
    std::vector<std::thread> threads;
    // Each add is paired with a release and the creator's reference is still held, so the count
    // cannot reach zero inside the threads. A lost update among the 80000 operations would leave
    // it off 1, and the final release would then not delete exactly once.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([p] {
            for (int i = 0; i < 10000; ++i) {
                p->InternalAddRef();
                p->InternalRelease();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(deleted, 0);
    p->InternalRelease();
    EXPECT_EQ(deleted, 1);
}

class CDynamicThing : public CObject {
    DECLARE_DYNCREATE(CDynamicThing)
public:
    int m_n = 42;
};
IMPLEMENT_DYNCREATE(CDynamicThing, CObject)

TEST(CRuntimeClassTest, CreatesObjectsByRecordAndFindsClassesByName) {
    CObject* obj = RUNTIME_CLASS(CDynamicThing)->CreateObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CDynamicThing)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_EQ(static_cast<CDynamicThing*>(obj)->m_n, 42);
    delete obj;
    // Names are accepted as narrow or wide text, and an unknown name gives null instead of an
    // error.
    EXPECT_EQ(CRuntimeClass::FromName("CDynamicThing"), RUNTIME_CLASS(CDynamicThing));
    EXPECT_EQ(CRuntimeClass::FromName(L"CWinApp"), RUNTIME_CLASS(CWinApp));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CWnd)->GetBaseClass(), RUNTIME_CLASS(CCmdTarget));
    // A class without a creator creates nothing.
    EXPECT_EQ(RUNTIME_CLASS(CWinApp)->CreateObject(), nullptr);
}

TEST(ExtensionLibraryTest, TheLibraryJoinsTheChainWithItsClasses) {
    // The library's classes are found through the chain its entry point joined.
    EXPECT_EQ(CRuntimeClass::FromName("COrvaneApp"), RUNTIME_CLASS(COrvaneApp));
    // Walks each library in the chain and, within it, each class record, looking for the record by
    // address.
    bool found = false;
    for (CDynLinkLibrary* dll = AfxGetFirstDynLinkLibrary(); dll; dll = dll->m_pNextDLL)
        for (CRuntimeClass* c = dll->m_pFirstClass; c; c = c->m_pNextClass)
            found = found || c == RUNTIME_CLASS(COrvaneApp);
    EXPECT_TRUE(found);
}

TEST(ApplicationObjectTest, IsTheSameInEveryModule) {
    ASSERT_NE(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetApp(), &testing_support::TestApp());
    // The texts are compared, not the pointers, so the other module may hold its own copy.
    EXPECT_STREQ(ProbeRegistryKey(), testing_support::TestApp().RegistryKey());
    EXPECT_EQ(AfxGetApp()->m_hInstance, GetModuleHandleW(nullptr));
}

TEST(ApplicationObjectTest, MessageBoxesGoThroughTheApplication) {
    EXPECT_EQ(AfxMessageBox(L"hello", MB_ICONERROR), IDOK);
    auto boxes = testing_support::TestApp().MessageBoxes();
    // Stops here on a wrong count, since indexing an empty list below would be undefined.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"hello");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
