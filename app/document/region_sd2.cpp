// Regions from the regions of a Sound Designer II file, chosen by the
// import runner when such a file is added to a document.

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/sd2_import.h"

namespace {

SvSd2ResourceImportRunner defaultRunner;
SvSd2ImportRunner* currentRunner = &defaultRunner;

// A file that no region took is closed again.
void closeIfUnused(SvAudioFile* file) {
    if (file == nullptr || file->numUserRgns() != 0) return;
    file->numUserRgnsIncr(nullptr);
    file->numUserRgnsDecr(nullptr);
}

}  // namespace

SvSd2ImportRunner& SvCurrentSd2ImportRunner() { return *currentRunner; }
void SvSetSd2ImportRunner(SvSd2ImportRunner* runner) { currentRunner = runner != nullptr ? runner : &defaultRunner; }

std::unique_ptr<SvRegion> SvRegion::fileRegionWithSd2Region(SvAudioFile* file, SvDocData* docData,
                                                            const SvSd2RegionChoice& sd2Region, int64_t offsetToPrev) {
    std::unique_ptr<SvRegion> region(new SvRegion());
    if (!region->initCommon(file, docData, offsetToPrev)) return nullptr;
    region->m_name = sd2Region.sd2RegionName;
    SvRegionMarker* autoTrackStart = region->m_regionMarkers.front().get();
    autoTrackStart->setName(region->m_name);
    autoTrackStart->updateCdTextName();

    const int64_t fileLength = file->audioLength();
    region->m_trimAtBegin = std::max<int64_t>(0, sd2Region.startTime);
    region->m_trimAtEnd = std::max<int64_t>(0, fileLength - sd2Region.stopTime);
    if (region->m_trimAtBegin + region->m_trimAtEnd > fileLength) {
        region->m_trimAtBegin = 0;
        region->m_trimAtEnd = 0;
    }
    for (const auto& sd2Marker : sd2Region.sd2RgnMarkers) {
        auto marker = sd2Region.importMarkersAsTracks
                          ? SvRegionMarker::trackStartOnFileRegion(region.get(), sd2Marker.positionTime, false)
                          : SvRegionMarker::indexPointOnFileRegion(region.get(), sd2Marker.positionTime, false);
        if (!marker) return nullptr;
        marker->setName(sd2Marker.titleColumnValue);
        marker->updateCdTextName();
        region->m_audioMarkers.push_back(std::move(marker));
    }
    return region;
}

std::vector<std::unique_ptr<SvRegion>> SvRegion::rgnArrayWithPathArray(const std::vector<std::string>& paths,
                                                                      SvDocData* docData) {
    std::vector<std::unique_ptr<SvRegion>> regions;
    if (paths.empty()) return regions;
    SvAudioFile* file = SvAudioFile::audioFileFromPathArray(paths);
    if (file == nullptr) return regions;
    const int64_t pause = docData != nullptr ? docData->defaultPause() : 0;
    if (file->isSd2File()) {
        const auto choice = SvCurrentSd2ImportRunner().chooseRegions(*file);
        if (!choice) {
            closeIfUnused(file);
            return regions;
        }
        for (const auto& sd2Region : choice->regions) {
            const int64_t offset = choice->importPauses ? sd2Region.prevLength : pause;
            if (auto region = fileRegionWithSd2Region(file, docData, sd2Region, offset))
                regions.push_back(std::move(region));
        }
        if (!regions.empty()) return regions;
    }
    if (auto region = fileRegion(file, docData, pause)) regions.push_back(std::move(region));
    closeIfUnused(file);
    return regions;
}
