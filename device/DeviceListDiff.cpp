#include "DeviceListDiff.h"

#include <functional>
#include <string_view>

namespace rovezo {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

std::wstring_view View(const CString& str) {
    return std::wstring_view(static_cast<const wchar_t*>(str), static_cast<size_t>(str.GetLength()));
}

// What equality looks at: model and serial number, character codes as they are.
size_t IdentityHash(const CDeviceInfo& record) {
    const size_t model = std::hash<std::wstring_view>{}(View(record.m_strModel));
    const size_t sn = std::hash<std::wstring_view>{}(View(record.m_strSN));
    return model ^ (sn + 0x9E3779B9u + (model << 6) + (model >> 2));
}

// The positions of a list's records by identity, one per identity, open-addressed in one
// block: a heap allocation per entry would cost more than the whole comparison.
class IdentityTable {
public:
    explicit IdentityTable(const DeviceRefs& list) : m_list(list) {
        size_t capacity = 8;
        while (capacity < 2 * list.size()) capacity *= 2;
        m_slots.assign(capacity, kNone);
    }
    // The slot of the record's identity: the position of an equal record of the list, or
    // kNone, which the caller may fill with the record's own position.
    size_t& Slot(const CDeviceInfo& record) {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = IdentityHash(record) & mask;; i = (i + 1) & mask)
            if (m_slots[i] == kNone || *m_list[m_slots[i]].Get() == record) return m_slots[i];
    }

private:
    const DeviceRefs& m_list;
    std::vector<size_t> m_slots;
};

}  // namespace

void RemoveDuplicates(DeviceRefs& records) {
    std::vector<bool> duplicate(records.size(), false);
    {
        IdentityTable first(records);
        for (size_t i = 0; i < records.size(); ++i) {
            size_t& slot = first.Slot(*records[i].Get());
            if (slot == kNone) slot = i;
            else duplicate[i] = true;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (!duplicate[i]) records[kept++] = std::move(records[i]);
    records.resize(kept);
}

std::vector<bool> MatchDevices(const DeviceRefs& fresh, const DeviceRefs& current, DeviceRefs& gone) {
    // Per identity, found at its first current position: the next position not yet
    // paired (unpaired), and the last (last); next links the positions in list order.
    IdentityTable table(current);
    std::vector<size_t> unpaired(current.size(), kNone), last(current.size(), kNone), next(current.size(), kNone);
    for (size_t j = 0; j < current.size(); ++j) {
        size_t& first = table.Slot(*current[j].Get());
        if (first == kNone) {
            first = j;
            unpaired[j] = j;
        } else {
            next[last[first]] = j;
        }
        last[first] = j;
    }
    std::vector<bool> paired(current.size(), false);
    std::vector<bool> known(fresh.size(), false);
    for (size_t i = 0; i < fresh.size(); ++i) {
        const size_t first = table.Slot(*fresh[i].Get());
        if (first == kNone || unpaired[first] == kNone) continue;
        paired[unpaired[first]] = true;
        known[i] = true;
        unpaired[first] = next[unpaired[first]];
    }
    gone.clear();
    for (size_t j = 0; j < current.size(); ++j)
        if (!paired[j]) gone.push_back(current[j]);
    return known;
}

}  // namespace rovezo
