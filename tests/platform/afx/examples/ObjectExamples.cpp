// CObject, its run-time classes and serialization.
#include <afx.h>
#include <afxcoll.h>

#include <gtest/gtest.h>

namespace {

// Carries type information only, so its record cannot create objects, unlike that of the derived
// class.
class CAnimal : public CObject {
    DECLARE_DYNAMIC(CAnimal)
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)

class CCat : public CAnimal {
    DECLARE_DYNCREATE(CCat)
};
IMPLEMENT_DYNCREATE(CCat, CAnimal)

TEST(ObjectExamples, RunTimeClassesAnswerKindAndName) {
    CCat cat;
    ASSERT(cat.IsKindOf(RUNTIME_CLASS(CAnimal)));
    ASSERT(cat.IsKindOf(RUNTIME_CLASS(CObject)));
    // The record keeps the class name as narrow text, hence strcmp even in a Unicode build.
    ASSERT(strcmp(cat.GetRuntimeClass()->m_lpszClassName, "CCat") == 0);
    ASSERT(RUNTIME_CLASS(CCat)->IsDerivedFrom(RUNTIME_CLASS(CAnimal)));
    ASSERT_KINDOF(CAnimal, &cat);
}

TEST(ObjectExamples, CreateObjectByClassOrName) {
    CRuntimeClass* pClass = RUNTIME_CLASS(CCat);
    CObject* pObject = pClass->CreateObject();
    ASSERT(pObject != NULL && pObject->IsKindOf(RUNTIME_CLASS(CCat)));
    delete pObject;
    CRuntimeClass* pNamed = CRuntimeClass::FromName(_T("CCat"));
    ASSERT(pNamed == RUNTIME_CLASS(CCat));
    ASSERT(RUNTIME_CLASS(CAnimal)->CreateObject() == NULL);  // not dynamically creatable
}

class CAge : public CObject {
    DECLARE_SERIAL(CAge)
public:
    // Loading needs this constructor: the archive creates the object first and then fills it
    // through Serialize.
    CAge() : m_years(0) {}
    explicit CAge(int age) : m_years(age) {}
    // One method serves both directions, so the fields must be read in the order in which they
    // were written.
    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) ar << m_years << m_name;
        else ar >> m_years >> m_name;
    }
    void AssertValid() const override {
        CObject::AssertValid();
        // Gives ASSERT_VALID its meaning for this class: years from 0 to 199 are accepted.
        ASSERT(m_years >= 0 && m_years < 200);
    }
    LONG m_years;
    CString m_name;
};
// The last argument is the schema number, stored with the class and compared when loading.
IMPLEMENT_SERIAL(CAge, CObject, 1)

TEST(ObjectExamples, ObjectsStoredAndLoadedThroughAnArchive) {
    CMemFile file;
    CAge* pShared = new CAge(21);
    pShared->m_name = _T("twenty-one");
    ASSERT_VALID(pShared);
    {
        // The storing archive gets its own scope, so it is gone before the file is read.
        CArchive ar(&file, CArchive::store);
        CObArray list;
        list.Add(pShared);
        // The same pointer is added twice on purpose, to show that shared objects stay shared
        // after loading.
        list.Add(pShared);
        list.Add(new CAge(64));
        list.Serialize(ar);
        ar << 3.5 << CString(_T("end"));
        // Closing flushes the archive's buffer into the file; until then the data may be
        // incomplete there.
        ar.Close();
        // Only the third object is deleted here, as the first two entries are the shared object
        // deleted below.
        delete list[2];
    }
    delete pShared;

    // Writing left the position at the end, so loading has to start from the beginning again.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObArray list;
    list.Serialize(ar);
    double d;
    CString tail;
    ar >> d >> tail;
    ASSERT(list.GetSize() == 3);
    CAge* first = static_cast<CAge*>(list[0]);
    ASSERT(first->m_years == 21 && first->m_name == _T("twenty-one"));
    ASSERT(list[1] == list[0]);  // one object, stored once
    ASSERT(static_cast<CAge*>(list[2])->m_years == 64);
    ASSERT(d == 3.5 && tail == _T("end"));
    // Index 1 is skipped because it points to the same object as index 0.
    delete list[0];
    delete list[2];
}

TEST(ObjectExamples, ArchiveReadPastTheEndThrows) {
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    int cause = CArchiveException::none;
    try {
        LONG value;
        // The file is empty, so not even the first value can be read.
        ar >> value;
    } catch (CArchiveException* e) {
        // The cause is copied out before Delete destroys the exception.
        cause = e->m_cause;
        e->Delete();
    }
    ASSERT(cause == CArchiveException::endOfFile);
}

}  // namespace
