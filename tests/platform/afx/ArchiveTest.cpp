// CFile, CMemFile and CArchive: failures and the stored form's rules that the
// examples leave out.
#include <afx.h>
#include <gtest/gtest.h>

#include <string>

// Classes found by name while loading: outside the unnamed namespace, with names no
// other test uses.
class CArchivedVersioned : public CObject {
    // Adds creation by name, the class's schema number and the operator >> that the loading test
    // uses.
    DECLARE_SERIAL(CArchivedVersioned)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            // Asked for before the value is read, since the schema belongs to the object being
            // loaded at this moment.
            m_schemaSeen = ar.GetObjectSchema();
            ar >> m_value;
        }
    }
    int m_value = 0;
    UINT m_schemaSeen = 0;
};
// VERSIONABLE_SCHEMA lets objects of other schemas load and leaves it to Serialize to tell them
// apart; 2 is the schema this class stores.
IMPLEMENT_SERIAL(CArchivedVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CArchivedFixed : public CObject {
    DECLARE_SERIAL(CArchivedFixed)
};
// Without VERSIONABLE_SCHEMA only schema 1 loads, and a stored 7 fails with badSchema.
IMPLEMENT_SERIAL(CArchivedFixed, CObject, 1)

class CArchivedPlain : public CObject {
    // This macro adds creation at run time but no serialization, and an archive refuses such a
    // class with badClass both when storing and when loading.
    DECLARE_DYNCREATE(CArchivedPlain)
};
IMPLEMENT_DYNCREATE(CArchivedPlain, CObject)

namespace {

// Runs f and gives the cause of the CArchiveException it throws, or -1.
template <class F>
int ArchiveCause(F f) {
    try {
        f();
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        // The library throws its exceptions as pointers and the handler has to free them, so the
        // cause is copied out first.
        e->Delete();
        return cause;
    }
    return -1;
}

// The bytes of a class record as an archive stores it, for a class of that name and schema.
void StoreClassRecord(CMemFile& file, const char* name, WORD schema) {
    CArchive ar(&file, CArchive::store);
    WORD length = static_cast<WORD>(strlen(name));
    // 0xFFFF announces a class not seen before in the archive. Its schema, the length of its name
    // and the name's single-byte characters without a null follow. The archive writes all of it to
    // the file when it is destroyed on return.
    ar << static_cast<WORD>(0xFFFF) << schema << length;
    ar.Write(name, length);
}

TEST(CArchiveTest, LoadingRefusesWhatDoesNotMatch) {
    struct Case {
        const char* what;
        const char* storedName;
        WORD storedSchema;
        const CRuntimeClass* requested;
        int cause;
    } cases[] = {
        {"a class of another kind than asked for", "CArchivedFixed", 1, RUNTIME_CLASS(CArchivedVersioned),
         CArchiveException::badClass},
        {"a stored schema the class does not read", "CArchivedFixed", 7, nullptr, CArchiveException::badSchema},
        {"a class that no module has", "CNowhere", 1, nullptr, CArchiveException::badClass},
        {"a class without a creator", "CArchivedPlain", 0xFFFF, nullptr, CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        CMemFile file;
        StoreClassRecord(file, c.storedName, c.storedSchema);
        // Storing leaves the position at the end of the file, where a load would find nothing.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // A null requested class accepts any kind of object, so in those cases the failure comes
        // from the record itself.
        EXPECT_EQ(ArchiveCause([&] { ar.ReadObject(c.requested); }), c.cause) << c.what;
    }
}

TEST(CArchiveTest, ReferencesAndTagsOutsideTheArchiveAreBadIndexes) {
    // 1 refers to an object loaded earlier, and 0x8001 to a class loaded earlier, marked by the
    // top bit. This archive has loaded nothing before, so both indexes point past what it knows.
    for (WORD tag : {WORD(1), WORD(0x8001)}) {
        CMemFile file;
        {
            // The inner block destroys the storing archive, which flushes its buffer into the file
            // before the loading archive reads it.
            CArchive ar(&file, CArchive::store);
            ar << tag;
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ArchiveCause([&] { ar.ReadObject(nullptr); }), CArchiveException::badIndex) << tag;
    }
}

TEST(CArchiveTest, VersionableSchemaLoadsEveryStoredSchemaAndTellsIt) {
    CMemFile file;
    // The record claims schema 1 although the class now stores 2, as if an older program had
    // written it.
    StoreClassRecord(file, "CArchivedVersioned", 1);
    {
        CArchive ar(&file, CArchive::store);
        // The object's data follows its class record directly, so this 42 is what Serialize reads
        // into m_value.
        ar << 42;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CArchivedVersioned* p = nullptr;
    ar >> p;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_schemaSeen, 1u);
    EXPECT_EQ(p->m_value, 42);
    // Loading created the object on the heap, and it belongs to the caller.
    delete p;
}

TEST(CArchiveTest, NullObjectsAndDirectionsAreKept) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CArchivedPlain loose;
        ar << static_cast<CObject*>(nullptr);
        EXPECT_EQ(ArchiveCause([&] {
                      LONG v;
                      ar >> v;
                  }),
                  CArchiveException::writeOnly);
        EXPECT_EQ(ArchiveCause([&] { ar << &loose; }), CArchiveException::badClass);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // A start value other than null shows that loading really writes the null into the pointer.
    CObject* p = reinterpret_cast<CObject*>(1);
    ar >> p;
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(ArchiveCause([&] { ar << 1; }), CArchiveException::readOnly);
}

TEST(CArchiveTest, TextLinesReadBackWithoutTheirEnds) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Both kinds of line end, with and without the carriage return, are stripped, and a last
        // line without any end still counts as a line.
        ar.WriteString(L"first\r\nsecond\n");
        ar.WriteString(L"last");
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CString line;
    std::wstring seen;
    while (ar.ReadString(line)) seen += std::wstring(line) + L"|";
    EXPECT_EQ(seen, L"first|second|last|");
}

class CFileTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        // The process number keeps test runs at the same time from sharing one file.
        m_path = std::wstring(folder) + L"rovezo-cfile-" + std::to_wstring(GetCurrentProcessId()) + L".bin";
    }
    void TearDown() override { DeleteFileW(m_path.c_str()); }
    std::wstring m_path;
};

TEST_F(CFileTest, MissingFileFailsToOpenWithItsCause) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(m_path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A failed open leaves the object without a handle, so its destructor has nothing to close.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    int cause = -1;
    // The constructor has no result to return, so the same failure arrives as an exception.
    try {
        CFile thrown(m_path.c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(CFileTest, WrittenBytesReadBackAndLengthCanBeCut) {
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetLength(), 10u);
        // Cutting the file also moves the position to the new end, from 10 to 4.
        file.SetLength(4);
        EXPECT_EQ(file.GetPosition(), 4u);
    }
    CFile file(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "0123");
    // Reading at the end gives 0 bytes and is not an error.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Seek(-2, CFile::end), 2u);
}

TEST(CMemFileTest, SeeksOutsideTheFileThrowAndReadsStopAtItsEnd) {
    // The memory grows in steps of 4 bytes, so writing 6 takes more than one step, yet the length
    // counts only what was written.
    CMemFile file(4);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    int cause = -1;
    try {
        // 6 - 7 = -1 would lie before the start of the file.
        file.Seek(-7, CFile::end);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::badSeek);
    file.Seek(4, CFile::begin);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "ef");
    file.SetLength(2);
    // The position was 6 after the read and is pulled back to the new end.
    EXPECT_EQ(file.GetPosition(), 2u);
}

}  // namespace
