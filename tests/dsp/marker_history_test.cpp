#include "dsp/marker_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using TMarker = CMarkerHistory::TMarker;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The history as a row shifted by one for every marker, newest at 0, and
// its threshold worked out over entries 1..31 one by one.
struct ShiftedRow {
    std::vector<TMarker> row = std::vector<TMarker>(CMarkerHistory::kLength);
    float Push(const TMarker& marker) {
        std::rotate(row.rbegin(), row.rbegin() + 1, row.rend());
        row[0] = marker;
        float lowest = kInf, highest = -kInf;
        for (size_t j = 1; j < row.size(); ++j) {
            const float s = row[j].strength;
            if (s == 0.0f || std::isnan(s)) continue;
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
        return highest >= lowest ? (lowest + highest) * 0.5f : kInf;
    }
};

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST(MarkerHistory, ThresholdsAndEntriesFollowAShiftedRow) {
    // Strengths with empty entries of either zero, values that are no
    // number and infinities among them, over more than two turns of the ring.
    const float pattern[] = {2.0f, 0.0f, 7.5f, -0.0f, 1.25f, kNaN, 3.0f, kInf, 0.5f, 9.0f, 4.0f};
    CMarkerHistory history;
    ShiftedRow reference;
    for (int64_t i = 0; i < 100; ++i) {
        const float strength = pattern[(i * 7) % std::size(pattern)] + (i > 60 ? float(i % 5) : 0.0f);
        const TMarker marker{1000 * i + 17, strength};
        const float expected = reference.Push(marker);
        EXPECT_TRUE(SameFloat(history.Push(marker), expected)) << "marker " << i;
        for (long j = 0; j < CMarkerHistory::kLength; ++j) {
            EXPECT_EQ(history.Position(j), reference.row[size_t(j)].position) << i << "/" << j;
            EXPECT_TRUE(SameFloat(history.Strength(j), reference.row[size_t(j)].strength)) << i << "/" << j;
        }
    }
}

TEST(MarkerHistory, ThresholdCases) {
    struct Case {
        std::vector<float> before;  // strengths pushed first, oldest first
        float expected;             // threshold answered for a last marker of strength 5
    };
    const Case cases[] = {
        {{}, kInf},                                // nothing known
        {{0.0f, -0.0f, kNaN}, kInf},               // only empty entries and no number
        {{3.0f}, 3.0f},                            // one strength is its own range
        {{1.0f, 0.0f, 4.0f}, 2.5f},                // empty entries left out
        {{2.0f, kNaN, 6.0f}, 4.0f},                // no number left out
        {{-2.0f, 6.0f}, 2.0f},                     // negative strengths count
        {std::vector<float>(32, 8.0f), 8.0f},      // a full ring
    };
    for (const Case& c : cases) {
        CMarkerHistory history;
        int64_t at = 0;
        for (float s : c.before) history.Push({at++, s});
        EXPECT_TRUE(SameFloat(history.Push({at, 5.0f}), c.expected)) << c.before.size();
    }
    // The oldest entry drops out: 32 older entries of 100 then one of 1,
    // the 100 at the far end gone when the 33rd goes in.
    CMarkerHistory history;
    history.Push({0, 100.0f});
    for (int64_t i = 1; i < 32; ++i) history.Push({i, 1.0f});
    EXPECT_EQ(history.Push({32, 1.0f}), 1.0f);
}

TEST(MarkerHistory, ClearEmptiesEveryEntry) {
    CMarkerHistory history;
    for (int64_t i = 0; i < 40; ++i) history.Push({i, 3.0f});
    history.Clear();
    for (long j = 0; j < CMarkerHistory::kLength; ++j) {
        EXPECT_EQ(history.Strength(j), 0.0f);
        EXPECT_EQ(history.Position(j), 0);
    }
    EXPECT_EQ(history.Push({5, 2.0f}), kInf);
}

}  // namespace
