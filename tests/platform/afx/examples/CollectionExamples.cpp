// CArray, the typed pointer arrays and CObArray.
#include <afxwin.h>
#include <afxtempl.h>

#include <gtest/gtest.h>

namespace {

TEST(CollectionExamples, ArrayOfPoints) {
    CArray<CPoint, CPoint> myArray;
    for (int i = 0; i < 10; i++) myArray.Add(CPoint(i, 2 * i));
    ASSERT(myArray.GetSize() == 10);
    // Inserting at 1 shifts the later points up, giving (0,0), (100,100), (1,2) and so on.
    // Removing index 0 then brings (100,100) to the front with (1,2) behind it.
    myArray.InsertAt(1, CPoint(100, 100));
    myArray.RemoveAt(0);
    ASSERT(myArray[0] == CPoint(100, 100));
    ASSERT(myArray.GetAt(1) == CPoint(1, 2));
    // Shrinking to 3 drops the points beyond, and the upper bound is the last index, 2.
    myArray.SetSize(3);
    ASSERT(myArray.GetUpperBound() == 2);
    myArray.RemoveAll();
    ASSERT(myArray.IsEmpty());
}

class CPerson {
public:
    CPerson(LPCTSTR name, int age) : m_name(name), m_age(age) {}
    CString m_name;
    int m_age;
};

TEST(CollectionExamples, TypedPointerArrayOwnsNothing) {
    // The template only adds casts around an array of plain pointers.
    CTypedPtrArray<CPtrArray, CPerson*> people;
    people.Add(new CPerson(_T("Ann"), 31));
    people.Add(new CPerson(_T("Bob"), 27));
    int total = 0;
    for (INT_PTR i = 0; i < people.GetSize(); i++) total += people[i]->m_age;
    ASSERT(total == 58);
    ASSERT(people.GetAt(1)->m_name == _T("Bob"));
    // The objects are deleted before RemoveAll, which merely forgets the pointers; in the other
    // order they would leak.
    for (INT_PTR i = 0; i < people.GetSize(); i++) delete people.GetAt(i);
    people.RemoveAll();
}

class CYears : public CObject {
    DECLARE_DYNAMIC(CYears)
public:
    explicit CYears(int age = 0) : m_years(age) {}
    int m_years;
};
// Dynamic type information suffices here: the objects are made with new, never through their class
// record.
IMPLEMENT_DYNAMIC(CYears, CObject)

TEST(CollectionExamples, ObjectArrayOfDerivedObjects) {
    CObArray arr;
    arr.Add(new CYears(21));
    arr.Add(new CYears(40));
    ASSERT(arr.GetSize() == 2);
    ASSERT(arr[0]->IsKindOf(RUNTIME_CLASS(CYears)));
    ASSERT(static_cast<CYears*>(arr[1])->m_years == 40);
    // Borrows a pointer from the first array. Only the first array's loop deletes, so the object
    // is not freed twice.
    CTypedPtrArray<CObArray, CYears*> typed;
    typed.Add(static_cast<CYears*>(arr[0]));
    ASSERT(typed[0]->m_years == 21);
    for (INT_PTR i = 0; i < arr.GetSize(); i++) delete arr[i];
    arr.RemoveAll();
}

TEST(CollectionExamples, RectanglesAndPoints) {
    CRect rect(10, 10, 50, 50);
    ASSERT(rect.Width() == 40 && rect.Height() == 40);
    ASSERT(rect.PtInRect(CPoint(20, 20)));
    // Every side moves outward by 5, so width and height grow by 10 to 50.
    rect.InflateRect(5, 5);
    ASSERT(rect == CRect(5, 5, 55, 55));
    CRect other(50, 50, 100, 100);
    CRect both;
    // The overlap runs from the larger left and top, 50, to the smaller right and bottom, 55.
    ASSERT(both.IntersectRect(rect, other));
    ASSERT(both == CRect(50, 50, 55, 55));
    CPoint pt = rect.CenterPoint();
    ASSERT(pt == CPoint(30, 30));
    // Subtracting two points gives a size, not a point.
    CSize size = CPoint(7, 9) - CPoint(2, 3);
    ASSERT(size == CSize(5, 6));
}

}  // namespace
