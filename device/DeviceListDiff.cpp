/*
 * Compares device lists through position arrays sorted by model and serial number, so the sort
 * itself never moves a record. Equal records become neighbours in that order, which lets one
 * function drop repeats and the other pair two lists by binary search. Every entry must hold a
 * record, as each is dereferenced.
 */
#include "DeviceListDiff.h"

#include <algorithm>

namespace rovezo {

namespace {

// The order that equality refines: model, then serial number, character codes compared.
int CompareIdentity(const CDeviceInfo& a, const CDeviceInfo& b) {
    int c = a.m_strModel.Compare(b.m_strModel);
    return c ? c : a.m_strSN.Compare(b.m_strSN);
}

// The list's positions sorted by identity; equal records stay in list order.
std::vector<size_t> PositionsByIdentity(const DeviceRefs& records) {
    std::vector<size_t> positions(records.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    std::stable_sort(positions.begin(), positions.end(),
                     [&](size_t a, size_t b) { return CompareIdentity(*records[a].Get(), *records[b].Get()) < 0; });
    return positions;
}

}  // namespace

void RemoveDuplicates(DeviceRefs& records) {
    const std::vector<size_t> positions = PositionsByIdentity(records);
    std::vector<bool> duplicate(positions.size(), false);
    // The stable sort puts the earliest of equal records first in its run, so only later ones are
    // marked: A, B, A gives positions 0, 2, 1 and marks record 2.
    for (size_t k = 1; k < positions.size(); ++k)
        duplicate[positions[k]] = *records[positions[k]].Get() == *records[positions[k - 1]].Get();
    size_t kept = 0;
    // Until something is dropped, a record is assigned to itself; DeviceRef's by-value assignment
    // keeps it intact.
    for (size_t i = 0; i < records.size(); ++i)
        if (!duplicate[i]) records[kept++] = std::move(records[i]);
    records.resize(kept);
}

std::vector<bool> MatchDevices(const DeviceRefs& fresh, const DeviceRefs& current, DeviceRefs& gone) {
    const std::vector<size_t> sorted = PositionsByIdentity(current);
    std::vector<bool> paired(current.size(), false);
    std::vector<bool> known(fresh.size(), false);
    for (size_t i = 0; i < fresh.size(); ++i) {
        const CDeviceInfo& record = *fresh[i].Get();
        auto it = std::lower_bound(sorted.begin(), sorted.end(), record, [&](size_t pos, const CDeviceInfo& key) {
            return CompareIdentity(*current[pos].Get(), key) < 0;
        });
        // Passing over paired records gives a second equal fresh record the next equal current
        // one.
        for (; it != sorted.end() && *current[*it].Get() == record; ++it) {
            if (paired[*it]) continue;
            paired[*it] = true;
            known[i] = true;
            break;
        }
    }
    gone.clear();
    for (size_t j = 0; j < current.size(); ++j)
        if (!paired[j]) gone.push_back(current[j]);
    return known;
}

}  // namespace rovezo
