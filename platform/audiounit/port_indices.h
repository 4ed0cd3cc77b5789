#pragma once
// Whether a plug-in's description numbers its ports within their count.
//
// The description backend sizes its port table by the largest index it
// reads, so a damaged or hostile description naming port 250000000 makes it
// allocate gigabytes before it finds the ports below unset. A plug-in whose
// indices are not all below its number of ports cannot be loaded anyway;
// asking this first keeps such a description from being counted at all.

#include "platform/audiounit/lilv_library.h"

namespace platform::audiounit {

bool portIndicesWithinCount(LilvWorld* world, const LilvPlugin* plugin);

}  // namespace platform::audiounit
