#pragma once
// The ten-entry table of words and pairs that an effect graph keeps for
// its owner (one entry per band or marker).

#include <array>
#include <cstdint>
#include <utility>

struct GFXTableEntry {
    uint32_t word = 0;
    int32_t first = 0;
    int32_t second = 0;
    bool operator==(const GFXTableEntry&) const = default;
};

using GFXEntryTable = std::array<GFXTableEntry, 10>;

// Stores the entry at index 0..9; any other index changes nothing and
// answers false.
bool SetTableEntry(GFXEntryTable& table, long index, uint32_t word, const std::pair<int32_t, int32_t>& pair);
