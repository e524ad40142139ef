// The PC-side tables read and filled as the phone's records, as an application would
// before and after it runs an agent.
#pragma once

#include "RecordMapping.h"
#include "SuiteDatabases.h"
#include "core/Handle.h"

#include <string>
#include <vector>

namespace suite_testing {

// Every row of a table as the phone's records.
template <class TTable, class TItem>
std::vector<TItem> ReadItems(const std::wstring& common, const suitecommon::SuiteTable& definition) {
    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    suitecommon::CSuiteDatabase db;
    TTable table;
    std::vector<TItem> items;
    if (FAILED(db.Open(suitecommon::DatabaseFile(common.c_str(), definition.database))) ||
        FAILED(db.OpenTable(table, definition)))
        return items;
    for (HRESULT hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) {
        TItem item;
        agentprograms::FromRow(table, item);
        items.push_back(item);
    }
    return items;
}

// A row the application adds on the PC side before it runs an agent.
template <class TTable, class TItem>
HRESULT InsertItem(const std::wstring& common, const suitecommon::SuiteTable& definition, const TItem& item) {
    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    suitecommon::CSuiteDatabase db;
    TTable table;
    HRESULT hr = db.Open(suitecommon::DatabaseFile(common.c_str(), definition.database));
    if (SUCCEEDED(hr)) hr = db.OpenTable(table, definition);
    if (FAILED(hr)) return hr;
    agentprograms::ToRow(item, table);
    return table.Insert();
}

}  // namespace suite_testing
