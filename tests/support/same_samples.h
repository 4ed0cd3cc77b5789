#pragma once
// Renders of one document compared sample for sample: each later render must
// equal the first to the bit.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace same_samples {

// `others` names each later render by when it was made; a difference is
// reported with its count and the frame of the first one (`channels`
// interleaved).
template <typename Sample>
void ExpectEqualToTheFirst(const std::vector<Sample>& first,
                           const std::vector<std::pair<const char*, const std::vector<Sample>*>>& others,
                           size_t channels = 2) {
  for (const auto& [when, samples] : others) {
    ASSERT_EQ(samples->size(), first.size()) << when;
    size_t differing = 0, firstDifference = first.size();
    for (size_t i = 0; i < first.size(); ++i)
      if ((*samples)[i] != first[i]) {
        ++differing;
        firstDifference = std::min(firstDifference, i);
      }
    EXPECT_EQ(differing, 0u) << when << ": first at frame " << firstDifference / channels;
  }
}

}  // namespace same_samples
