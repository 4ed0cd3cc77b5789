#pragma once
// The resource fork of a Sound Designer II session, made byte by byte as
// the region and marker lists are laid out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/document/sd2_resources.h"
#include "platform/carbon/resource_fork.h"

namespace sd2_fixture {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}
inline void put32(Bytes& out, int64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

// Regions 0-1000 "One" and 1500-3000 "Two"; markers at 100 and 2000.
inline platform::carbon::ResourceFork sessionFork(bool withRegions, bool withMarkers) {
    platform::carbon::ResourceFork fork;
    if (withRegions) {
        Bytes regions;
        put16(regions, 1);
        put32(regions, 12);
        put32(regions, 56);
        put32(regions, 0);
        put32(regions, 0);
        const struct {
            int start, stop;
            std::string name;
        } records[] = {{0, 1000, "One"}, {1500, 3000, "Two"}};
        for (const auto& record : records) {
            const size_t begin = regions.size();
            put32(regions, 0);
            put32(regions, record.start);
            put32(regions, record.stop);
            regions.resize(begin + 24, 0);
            regions.push_back(static_cast<uint8_t>(record.name.size()));
            regions.insert(regions.end(), record.name.begin(), record.name.end());
            regions.resize(begin + 56, 0);
        }
        EXPECT_TRUE(platform::carbon::succeeded(fork.add({kSvSd2RegionListType, kSvSd2ResourceId, "", 0, regions})));
    }
    if (withMarkers) {
        Bytes markers;
        put16(markers, 1);
        put32(markers, 0);
        put16(markers, 2);
        const struct {
            int position;
            std::string text;
        } list[] = {{100, "Early"}, {2000, "Late"}};
        for (const auto& marker : list) {
            put16(markers, 1);
            put16(markers, 0);
            put32(markers, marker.position);
            put32(markers, 0);
            put16(markers, 0);
            put16(markers, 1);
            put32(markers, static_cast<int64_t>(marker.text.size()));
            markers.insert(markers.end(), marker.text.begin(), marker.text.end());
        }
        EXPECT_TRUE(platform::carbon::succeeded(fork.add({kSvSd2MarkerListType, kSvSd2ResourceId, "", 0, markers})));
    }
    return fork;
}

}  // namespace sd2_fixture
