#pragma once
// The table-of-contents range that contains a disc frame, as the player
// follows it: the index's bounds, the track's index 1 and end, and the
// track and index numbers.

#include <cstdint>

struct SvTocRange {
    int64_t m_indexStart = 0;
    int64_t m_indexStop = 0;
    int64_t m_index1_pos = 0;
    int64_t m_trackStop = 0;
    int16_t m_trackNum = 0;
    int16_t m_indexNum = 0;
};
