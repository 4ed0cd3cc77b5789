// Sound Designer II region and marker lists. The input is the 'ddRL' bytes,
// then optionally the separator line of fuzz_support.h and the 'sdML' bytes.
// A list that is read keeps within its bounds; a refused one leaves nothing;
// the region list written for a bounce always reads back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/document/sd2_resources.h"
#include "fuzz/fuzz_support.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view part) {
  return {reinterpret_cast<const uint8_t*>(part.data()), part.size()};
}

void CheckRegions(std::span<const uint8_t> bytes, std::vector<SvSd2Region>& regions) {
  if (SvReadSd2Regions(bytes, regions) != SvSd2ListStatus::ok) {
    fuzz::Require(regions.empty(), "a refused region list leaves nothing behind");
    return;
  }
  int32_t number = 0;
  for (const auto& region : regions) {
    fuzz::Require(region.m_startTime >= 0 && region.m_startTime < region.m_stopTime, "regions are not empty");
    fuzz::Require(region.m_outlineIndex == ++number, "regions are numbered in order");
    fuzz::Require(region.prevLength() >= 0, "gaps are never negative");
  }
}

void CheckMarkers(std::span<const uint8_t> bytes, std::vector<SvSd2Marker>& markers) {
  if (SvReadSd2Markers(bytes, markers) != SvSd2ListStatus::ok) {
    fuzz::Require(markers.empty(), "a refused marker list leaves nothing behind");
    return;
  }
  for (const auto& marker : markers) {
    fuzz::Require(marker.MarkerType == 1 || marker.MarkerType == 2, "only markers of types 1 and 2");
    fuzz::Require(marker.m_position >= 0, "markers lie in the file");
    fuzz::Require(!marker.m_text.empty() && marker.m_text.size() <= 255, "marker texts are named and bounded");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  std::vector<SvSd2Region> regions;
  std::vector<SvSd2Marker> markers;
  if (!parts.empty()) CheckRegions(Bytes(parts[0]), regions);
  if (parts.size() > 1) CheckMarkers(Bytes(parts[1]), markers);
  SvSortSd2MarkersByRegion(regions, markers);
  for (const auto& region : regions)
    for (const auto& marker : region.m_sd2RgnMarkers)
      fuzz::Require(marker.positionTime() >= region.m_startTime && marker.positionTime() < region.m_stopTime,
                    "a region's markers lie inside it");

  // The first region's name and length, written as a bounce's list.
  if (!regions.empty()) {
    const auto written = SvSd2RegionResourceBytes(regions[0].m_sd2RegionName, regions[0].m_stopTime);
    fuzz::Require(written.size() == 130, "the bounce list has two records");
    std::vector<SvSd2Region> again;
    fuzz::Require(SvReadSd2Regions(written, again) == SvSd2ListStatus::ok && again.size() == 2,
                  "the bounce list reads back");
    fuzz::Require(again[1].m_stopTime == regions[0].m_stopTime, "the bounce list keeps the length");
  }
  return 0;
}
