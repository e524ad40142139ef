// A fresh database of the project's SQLite provider per test, reached through the
// platform's service components with the provider's connection string, and the
// helpers the table tests share. Tests skip while the provider is not built.
#pragma once

#include "RecordColumns.h"
#include "core/Handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tables_test {

// Rowset properties, all required.
class RowsetProperties {
public:
    RowsetProperties& Set(DBPROPID id, bool bOn = true);
    RowsetProperties& Updatable();  // IRowsetChange with insert, change and delete
    DBPROPSET* Sets() { return m_props.empty() ? nullptr : &m_set; }
    ULONG Count() const { return m_props.empty() ? 0 : 1; }

private:
    std::vector<DBPROP> m_props;
    DBPROPSET m_set = {};
};

class SqliteTables : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL text; its HRESULT.
    HRESULT Exec(const std::wstring& sql);
    // CREATE TABLE name (c1 ..., cN ...) with the declared SQLite type of each bound column.
    template <class R>
    void CreateTableFor(const wchar_t* name) {
        DBCOUNTITEM count = 0;
        const DBBINDING* b = R::GetColumnBindings(&count);
        ASSERT_EQ(Exec(CreateTableSql(name, b, count)), S_OK);
    }

    static std::wstring CreateTableSql(const wchar_t* name, const DBBINDING* bindings, DBCOUNTITEM count);

    rovezo::ComInitialisation m_com;
    std::wstring m_path;
    CDataSource m_source;
    CSession m_session;
};

}  // namespace tables_test
