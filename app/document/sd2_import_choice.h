#pragma once
// What the import of a Sound Designer II file decides: which of the file's
// own regions become document regions, with which markers, and whether the
// gaps between them become pauses. Reading the file's region resources and
// asking the user belong to the import runner the application installs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SvAudioFile;

struct SvSd2MarkerChoice {
    int64_t positionTime = 0;  // frames from the file's first frame
    std::string titleColumnValue;
};

struct SvSd2RegionChoice {
    std::string sd2RegionName;
    int64_t startTime = 0;  // first frame in the file
    int64_t stopTime = 0;   // first frame after the region
    int64_t prevLength = 0; // gap to the previous region in the file
    bool importMarkersAsTracks = false;
    std::vector<SvSd2MarkerChoice> sd2RgnMarkers;
};

struct SvSd2ImportChoice {
    std::vector<SvSd2RegionChoice> regions;  // empty: the whole file as one region
    bool importPauses = false;               // the regions' gaps become their offsets
};

class SvSd2ImportRunner {
public:
    virtual ~SvSd2ImportRunner() = default;
    // Nothing when the user cancelled. By default the whole file is taken.
    virtual std::optional<SvSd2ImportChoice> chooseRegions(const SvAudioFile&) { return SvSd2ImportChoice{}; }
};

// The process-wide runner; null restores the default.
SvSd2ImportRunner& SvCurrentSd2ImportRunner();
void SvSetSd2ImportRunner(SvSd2ImportRunner* runner);
