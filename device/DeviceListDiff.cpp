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
std::vector<INT_PTR> PositionsByIdentity(const CDeviceInfoArray& arrRecords) {
    std::vector<INT_PTR> positions(static_cast<size_t>(arrRecords.GetSize()));
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<INT_PTR>(i);
    std::stable_sort(positions.begin(), positions.end(), [&](INT_PTR a, INT_PTR b) {
        return CompareIdentity(*arrRecords[a], *arrRecords[b]) < 0;
    });
    return positions;
}

}  // namespace

void RemoveDuplicates(CDeviceInfoArray& arrRecords) {
    const std::vector<INT_PTR> positions = PositionsByIdentity(arrRecords);
    std::vector<bool> duplicate(positions.size(), false);
    for (size_t k = 1; k < positions.size(); ++k)
        duplicate[static_cast<size_t>(positions[k])] =
            *arrRecords[positions[k]] == *arrRecords[positions[k - 1]];
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i) {
        if (duplicate[static_cast<size_t>(i)])
            arrRecords[i]->InternalRelease();
        else
            arrRecords[kept++] = arrRecords[i];
    }
    arrRecords.SetSize(kept);
}

void MatchDevices(const CDeviceInfoArray& arrFresh, CDeviceInfoArray& arrCurrent, std::vector<bool>& known,
                  CDeviceInfoArray& arrGone) {
    const std::vector<INT_PTR> current = PositionsByIdentity(arrCurrent);
    std::vector<bool> paired(current.size(), false);
    known.assign(static_cast<size_t>(arrFresh.GetSize()), false);
    for (INT_PTR i = 0; i < arrFresh.GetSize(); ++i) {
        const CDeviceInfo& fresh = *arrFresh[i];
        auto it = std::lower_bound(current.begin(), current.end(), fresh, [&](INT_PTR pos, const CDeviceInfo& key) {
            return CompareIdentity(*arrCurrent[pos], key) < 0;
        });
        for (; it != current.end() && *arrCurrent[*it] == fresh; ++it) {
            if (paired[static_cast<size_t>(*it)]) continue;
            paired[static_cast<size_t>(*it)] = true;
            known[static_cast<size_t>(i)] = true;
            break;
        }
    }
    // Released only now: the searches above still compare with paired records.
    arrGone.RemoveAll();
    for (INT_PTR j = 0; j < arrCurrent.GetSize(); ++j) {
        if (paired[static_cast<size_t>(j)])
            arrCurrent[j]->InternalRelease();
        else
            arrGone.Add(arrCurrent[j]);
    }
    arrCurrent.RemoveAll();
}

}  // namespace rovezo
