// The import of a Sound Designer II file's regions: which regions come in,
// with which markers, following the preferences and the import dialog.

#include "app/document/sd2_import.h"

#include <filesystem>

#include "app/document/document_services.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/resource_files.h"
#include "platform/carbon/resource_fork.h"
#include "platform/foundation/string_tables.h"

namespace {

std::string navigationText(const char* key) {
    return platform::foundation::localizedString(key, platform::foundation::kStrNavigation);
}

std::span<const uint8_t> resourceBytes(const platform::carbon::ResourceFork& fork, platform::carbon::FourCharCode type) {
    const auto* resource = fork.find(type, kSvSd2ResourceId);
    if (resource == nullptr) return {};
    return resource->data;
}

// Drops the markers, or marks them as track starts or index points.
void applyMarkerChoice(std::vector<SvSd2Region>& regions, bool importMarkers, bool asTracks) {
    for (auto& region : regions) {
        if (!importMarkers) region.m_sd2RgnMarkers.clear();
        region.m_importMarkersAsTracks = importMarkers && asTracks;
    }
}

std::vector<SvSd2Region> regionsFromAnswer(const SvSd2ResReader& reader, const SvSd2DialogAnswer& answer) {
    if (answer.importAsFile) return {reader.wholeFileRegion()};
    std::vector<SvSd2Region> regions;
    const auto& all = reader.sd2RegionArray();
    for (size_t row = 0; row < all.size(); ++row)
        for (size_t selected : answer.selectedRows)
            if (selected == row) {
                regions.push_back(all[row]);
                break;
            }
    return regions;
}

}  // namespace

SvSd2ResReader SvSd2ResReader::fromFork(const platform::carbon::ResourceFork* fork, std::string fileName,
                                        int64_t audioLength) {
    SvSd2ResReader reader;
    reader.m_fileName = std::move(fileName);
    reader.m_audioLength = audioLength;
    if (fork == nullptr) return reader;
    if (auto regions = resourceBytes(*fork, kSvSd2RegionListType); !regions.empty())
        SvReadSd2Regions(regions, reader.m_sd2Regions);
    if (auto markers = resourceBytes(*fork, kSvSd2MarkerListType); !markers.empty())
        SvReadSd2Markers(markers, reader.m_sd2Markers);
    SvSortSd2MarkersByRegion(reader.m_sd2Regions, reader.m_sd2Markers);
    return reader;
}

SvSd2ResReader SvSd2ResReader::fromFile(const std::string& path, std::string fileName, int64_t audioLength) {
    platform::carbon::ResourceFork fork;
    const bool loaded = platform::carbon::succeeded(platform::carbon::ResourceFork::load(path, fork));
    return fromFork(loaded ? &fork : nullptr, std::move(fileName), audioLength);
}

SvSd2Region SvSd2ResReader::wholeFileRegion() const {
    SvSd2Region region;
    region.m_stopTime = m_audioLength;
    region.m_sd2RegionName = std::filesystem::path(m_fileName).stem().string();
    region.m_sd2RgnMarkers = m_sd2Markers;
    return region;
}

SvSd2DialogState SvSd2DialogInitialState(const SvSd2ResReader& reader, const SvSd2ImportPreferences& prefs) {
    SvSd2DialogState state;
    const bool hasRegions = !reader.sd2RegionArray().empty();
    state.importAsFile = !hasRegions || !prefs.sd2ImportRegions;
    state.importMarkers = prefs.sd2ImportMarkers;
    state.markersAsTracks = prefs.sd2ImportAsTracks;
    state.headerText = navigationText("SDII Regions:");
    state.messageText = hasRegions ? navigationText("Please select the SDII Regions from the list below.")
                                   : navigationText("The SDII file does not contain any SDII Regions. You can "
                                                    "import the entire file as one region.");
    return state;
}

SvSd2DialogAnswer SvSd2DialogDefaultAnswer(const SvSd2ResReader& reader, const SvSd2DialogState& state) {
    SvSd2DialogAnswer answer;
    answer.importAsFile = state.importAsFile;
    answer.importMarkers = state.importMarkers;
    answer.markersAsTracks = state.markersAsTracks;
    const size_t rows = state.importAsFile ? 1 : reader.sd2RegionArray().size();
    for (size_t row = 0; row < rows; ++row) answer.selectedRows.push_back(row);
    return answer;
}

bool SvAlerts::runSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state,
                                  SvSd2DialogAnswer& answer) {
    answer = SvSd2DialogDefaultAnswer(reader, state);
    return true;
}

std::optional<std::vector<SvSd2Region>> SvImportSd2Regions(const SvSd2ResReader& reader,
                                                           const SvSd2ImportPreferences& prefs) {
    const bool offerRegions = !reader.sd2RegionArray().empty() && prefs.sd2ImportRegions;
    const bool offerMarkers = !reader.sd2MarkerArray().empty() && prefs.sd2ImportMarkers;
    if (!offerRegions && !offerMarkers) return std::vector<SvSd2Region>{reader.wholeFileRegion()};

    std::vector<SvSd2Region> regions;
    bool importMarkers = prefs.sd2ImportMarkers;
    bool asTracks = prefs.sd2ImportAsTracks;
    if (prefs.sd2ShowDialog) {
        SvSd2DialogAnswer answer;
        if (!SvCurrentAlerts().runSd2ImportDialog(reader, SvSd2DialogInitialState(reader, prefs), answer))
            return std::nullopt;
        regions = regionsFromAnswer(reader, answer);
        importMarkers = answer.importMarkers;
        asTracks = answer.markersAsTracks;
    } else {
        regions = reader.sd2RegionArray();
    }
    applyMarkerChoice(regions, importMarkers, asTracks);
    return regions;
}

SvSd2ImportChoice SvSd2ChoiceFromRegions(const std::vector<SvSd2Region>& regions, bool importPauses) {
    SvSd2ImportChoice choice;
    choice.importPauses = importPauses;
    for (const auto& region : regions) {
        SvSd2RegionChoice chosen;
        chosen.sd2RegionName = region.m_sd2RegionName;
        chosen.startTime = region.m_startTime;
        chosen.stopTime = region.m_stopTime;
        chosen.prevLength = region.prevLength();
        chosen.importMarkersAsTracks = region.m_importMarkersAsTracks;
        for (const auto& marker : region.m_sd2RgnMarkers)
            chosen.sd2RgnMarkers.push_back({marker.positionTime(), marker.m_text});
        choice.regions.push_back(std::move(chosen));
    }
    return choice;
}

std::optional<SvSd2ImportChoice> SvSd2ResourceImportRunner::chooseRegions(const SvAudioFile& file) {
    const SvDiskFile* disk = file.diskFile(0);
    if (disk == nullptr) return SvSd2ImportChoice{};
    const auto reader = SvSd2ResReader::fromFile(disk->filePath(), file.fileName(), file.audioLength());
    const auto regions = SvImportSd2Regions(reader, m_prefs);
    if (!regions) return std::nullopt;
    return SvSd2ChoiceFromRegions(*regions, m_prefs.sd2ImportPauses);
}
