#pragma once
// Channel layouts and the constant configuration records a plug-in offers:
// each record names its input and output buses by layout code.

#include <cstdint>

constexpr int kMaxBuses = 16;

// Layout codes 0 to 8 carry 0, 1, 2, 4, 4, 6, 7, 8, 8 channels; any other
// code carries none.
long GetLayoutChannelCount(long layout);

// One channel configuration, 35 32-bit words as plug-ins declare them.
struct TChannelConfiguration {
    int32_t identifier;
    int32_t inputBusCount;
    int32_t inputLayouts[kMaxBuses];
    int32_t outputBusCount;
    int32_t outputLayouts[kMaxBuses];
};
static_assert(sizeof(TChannelConfiguration) == 35 * 4);

// A null-terminated array of pointers to configuration records.
using TConfigurationTable = const TChannelConfiguration* const*;
