// What an agent program does for one data kind, between the simulated phone and the
// kind's table of the PC-side database:
//
//   Load /MEM:ME|SM|ALL   the PC rows of those memories are replaced by the phone's entries
//   Write                 PC rows that the phone lacks (by memory and index) go to the phone
//   Modify                PC rows that the phone has replace the phone's entries
//   Delete                phone entries that are no longer on the PC are deleted
//   DeleteAll /TYPE:n     every entry goes, on the phone and on the PC
//   Move /MEM:PC, /TYPE:n the entries move from the phone to the PC
//   Move /MEM:SM|ME       the phone's entries in the other memory move into that memory
//   Send                  (SMS) PC rows in the outbox are sent: the phone keeps them as sent
//   SetRead               (SMS) every message is marked read
// After every operation but Write, Modify and Delete the PC table shows the phone again.
// Entries without a memory of their own (organiser, MMS, profiles) count as ME.
#pragma once

#include "AgentReporter.h"
#include "RecordMapping.h"
#include "SuiteDatabases.h"
#include "AgentCommandLine.h"
#include "PhoneRecords.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace agentprograms {

struct WorkContext {
    suitecommon::CSuiteDatabase& db;
    phonemodel::Phone& phone;
    const CAgentReporter& reporter;
    bool phoneChanged = false;
    std::wstring error;
};

// One data kind: the phone's records and the table class they are kept in (its table's
// definition is the one of the suite's table file that names the class).
template <class TItem, class TTable, std::vector<TItem> phonemodel::Phone::*pItems>
struct KindOf {
    using Item = TItem;
    using Table = TTable;
    static std::vector<Item>& Items(phonemodel::Phone& p) { return p.*pItems; }
};
using PhonebookKind = KindOf<phonemodel::Contact, PimMdb::CPhonebook, &phonemodel::Phone::contacts>;
using GroupKind = KindOf<phonemodel::Group, PimMdb::CGroup, &phonemodel::Phone::groups>;
using OrganiserKind = KindOf<phonemodel::OrgEntry, PimMdb::COrganiser, &phonemodel::Phone::organiser>;
using SmsKind = KindOf<phonemodel::Sms, MsgMdb::CSms, &phonemodel::Phone::sms>;
using MmsKind = KindOf<phonemodel::Mms, MsgMdb::CMms, &phonemodel::Phone::mms>;
using ProfileKind = KindOf<phonemodel::Profile, SetMdb::CProfile, &phonemodel::Phone::profiles>;

// Memories as a mask: 1 ME, 2 SM.
enum : unsigned { kMemME = 1, kMemSM = 2, kMemAll = 3 };

template <class TItem>
constexpr bool kHasMemory = std::is_same_v<TItem, phonemodel::Contact> || std::is_same_v<TItem, phonemodel::Sms>;

template <class TItem>
phonemodel::Memory MemoryOf(const TItem& item) {
    if constexpr (kHasMemory<TItem>) return item.memory;
    else return phonemodel::Memory::ME;
}

inline bool InMask(unsigned mask, phonemodel::Memory memory) {
    return (mask & (memory == phonemodel::Memory::SM ? kMemSM : kMemME)) != 0;
}

template <class TItem>
bool InMemories(const TItem& item, unsigned mask) {
    return InMask(mask, MemoryOf(item));
}

template <class TItem>
bool SameEntry(const TItem& a, const TItem& b) {
    return MemoryOf(a) == MemoryOf(b) && a.index == b.index;
}

template <class TItem>
bool Contains(const std::vector<TItem>& items, const TItem& item) {
    return std::any_of(items.begin(), items.end(), [&](const TItem& i) { return SameEntry(i, item); });
}

// Every row of the kind's table.
template <class K>
HRESULT ReadRows(WorkContext& ctx, std::vector<typename K::Item>& rItems) {
    typename K::Table table;
    HRESULT hr = ctx.db.OpenTable(table);
    if (FAILED(hr)) return hr;
    for (hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) {
        typename K::Item item;
        FromRow(table, item);
        rItems.push_back(item);
    }
    return FAILED(hr) ? hr : S_OK;
}

// Deletes the rows of the memories and inserts the phone's entries of the memories.
template <class K>
HRESULT Refresh(WorkContext& ctx, unsigned mask) {
    typename K::Table table;
    HRESULT hr = ctx.db.OpenTable(table);
    if (FAILED(hr)) return hr;
    for (hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) {
        typename K::Item item;
        FromRow(table, item);
        if (InMemories(item, mask) && FAILED(hr = table.Delete())) return hr;
    }
    if (FAILED(hr)) return hr;
    std::vector<typename K::Item> add;
    for (const auto& item : K::Items(ctx.phone))
        if (InMemories(item, mask)) add.push_back(item);
    for (size_t i = 0; i < add.size(); ++i) {
        ToRow(add[i], table);
        if (FAILED(hr = table.Insert())) return hr;
        ctx.reporter.Progress(i + 1, add.size());
    }
    if (add.empty()) ctx.reporter.Progress(0, 0);
    return S_OK;
}

template <class TItem>
bool NextIndex(const std::vector<TItem>& items, phonemodel::Memory memory, int& rIndex) {
    int top = 0;
    for (const TItem& i : items)
        if (MemoryOf(i) == memory) top = std::max(top, i.index);
    rIndex = top + 1;
    return rIndex <= 9999;
}

// The memories of a /MEM: token; any other token (ALL) is both.
inline unsigned MemoryMask(const std::wstring& token) {
    phonemodel::Memory memory = phonemodel::Memory::ME;
    return !phonemodel::FromToken(token, memory) ? kMemAll : memory == phonemodel::Memory::SM ? kMemSM : kMemME;
}

template <class K>
HRESULT RunOnKind(const suitecommon::AgentRequest& request, WorkContext& ctx) {
    using Item = typename K::Item;
    std::vector<Item>& items = K::Items(ctx.phone);
    const std::wstring& verb = request.verb;
    HRESULT hr = S_OK;

    if (verb == L"Load") return Refresh<K>(ctx, MemoryMask(request.value));
    if (verb == L"DeleteAll") {
        items.clear();
        ctx.phoneChanged = true;
        return Refresh<K>(ctx, kMemAll);
    }
    if (verb == L"Move" && (request.option == L"TYPE" || request.value == L"PC")) {
        if (FAILED(hr = Refresh<K>(ctx, kMemAll))) return hr;
        items.clear();
        ctx.phoneChanged = true;
        return S_OK;
    }
    if (verb == L"Move") {
        if constexpr (kHasMemory<Item>) {
            phonemodel::Memory target = phonemodel::Memory::ME;
            phonemodel::FromToken(request.value, target);
            for (Item& item : items) {
                if (item.memory == target) continue;
                if (!NextIndex(items, target, item.index)) {
                    ctx.error = L"the target memory is full";
                    return E_FAIL;
                }
                item.memory = target;
                ctx.phoneChanged = true;
            }
        }
        return Refresh<K>(ctx, kMemAll);
    }

    std::vector<Item> rows;
    if (FAILED(hr = ReadRows<K>(ctx, rows))) return hr;
    size_t done = 0;
    if (verb == L"Write" || verb == L"Modify") {
        const bool add = verb == L"Write";
        for (const Item& row : rows) {
            auto at = std::find_if(items.begin(), items.end(), [&](const Item& i) { return SameEntry(i, row); });
            if (add && at == items.end()) items.push_back(row);
            else if (!add && at != items.end()) *at = row;
            else continue;
            ctx.phoneChanged = true;
            ctx.reporter.Progress(++done, rows.size());
        }
        ctx.reporter.Progress(rows.size(), rows.size());
        return S_OK;
    }
    if (verb == L"Delete") {
        size_t before = items.size();
        items.erase(std::remove_if(items.begin(), items.end(), [&](const Item& i) { return !Contains(rows, i); }),
                    items.end());
        ctx.phoneChanged = items.size() != before;
        ctx.reporter.Progress(before - items.size(), before - items.size());
        return S_OK;
    }
    if constexpr (std::is_same_v<Item, phonemodel::Sms>) {
        if (verb == L"Send") {
            for (const Item& row : rows) {
                if (row.box != phonemodel::SmsBox::Outbox) continue;
                Item sent = row;
                sent.memory = phonemodel::Memory::ME;
                sent.box = phonemodel::SmsBox::Sent;
                sent.read = true;
                if (!NextIndex(items, sent.memory, sent.index)) {
                    ctx.error = L"the phone's memory is full";
                    return E_FAIL;
                }
                items.push_back(sent);
                ctx.phoneChanged = true;
            }
            return Refresh<K>(ctx, kMemAll);
        }
        if (verb == L"SetRead") {
            for (Item& item : items) {
                ctx.phoneChanged = ctx.phoneChanged || !item.read;
                item.read = true;
            }
            return Refresh<K>(ctx, kMemAll);
        }
    }
    ctx.error = L"the operation " + verb + L" is not one of this data kind";
    return E_INVALIDARG;
}

}  // namespace agentprograms
