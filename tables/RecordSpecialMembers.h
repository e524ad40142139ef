// Definitions of the records' and tables' construction, copy and destruction.
#pragma once

#include <ROVezo/TableRecord.h>

// Members are copied one by one: m_strExtra is duplicated, the arrays and words
// copied, and m_session shared with one more reference.
#define DEFINE_RECORD_SPECIAL_MEMBERS(Record)           \
    Record::Record() = default;                         \
    Record::Record(const Record&) = default;            \
    Record& Record::operator=(const Record&) = default; \
    Record::~Record() = default;

#define DEFINE_TABLE_CLASS(Table)                    \
    Table::Table(bool bFlag) : m_bFlag(bFlag) {}     \
    Table::Table(const Table&) = default;            \
    Table& Table::operator=(const Table&) = default; \
    Table::~Table() = default;
