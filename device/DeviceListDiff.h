// Comparing a fresh reading of the device key with the devices known before. Sorting by
// identity keeps both steps at n log n however many devices a reading lists, with the
// results the pairwise comparison in list order would give.
#pragma once

#include "ROVezo/DeviceMonitor.h"

#include <vector>

namespace rovezo {

// Releases and removes every record equal to an earlier one; the first stays, and the
// order of the others is kept.
void RemoveDuplicates(CDeviceInfoArray& arrRecords);

// Pairs each fresh record, in order, with the first equal current record not yet paired.
// Every paired current record is released: the device keeps its fresh record. On return
// arrCurrent is empty, arrGone holds the unpaired current records in their order, and
// known[i] tells whether fresh record i was paired.
void MatchDevices(const CDeviceInfoArray& arrFresh, CDeviceInfoArray& arrCurrent, std::vector<bool>& known,
                  CDeviceInfoArray& arrGone);

}  // namespace rovezo
