#pragma once
// A plug-in's identity as documents, setting files and chain files store it.

#include <cstdint>

// The manufacturer field holds the catalogue descriptor's sub ID; catalogue
// look-ups compare the unique ID and the channel counts only.
struct SvPiID {
    uint32_t m_uniqueID = 0;
    int32_t m_manufacturerID = 0;
    uint8_t m_numIns = 0;
    uint8_t m_numOuts = 0;
    bool operator==(const SvPiID&) const = default;
};
