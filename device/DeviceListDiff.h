// Comparing a fresh reading of the device key with the devices known before. A hash of
// model and serial number keeps both steps linear however many devices a reading lists,
// with the results the pairwise comparison in list order would give.
#pragma once

#include <vector>

#include "DeviceRef.h"

namespace rovezo {

// Drops every record equal to an earlier one; the first stays, and the order of the
// others is kept.
void RemoveDuplicates(DeviceRefs& records);

// Pairs each fresh record, in order, with the first equal current record not yet paired:
// the device keeps its fresh record. Returns, for each fresh record, whether it was
// paired; the current records left unpaired, in their order, are the devices gone.
std::vector<bool> MatchDevices(const DeviceRefs& fresh, const DeviceRefs& current, DeviceRefs& gone);

}  // namespace rovezo
