#pragma once
// Importing the regions of a Sound Designer II file: the file's region and
// marker lists, the import preferences, the import dialog's rules, and the
// runner that hands the chosen regions to the region code.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/document/sd2_import_choice.h"
#include "app/document/sd2_resources.h"

namespace platform::carbon {
class ResourceFork;
}

struct SvSd2ImportPreferences {
    bool sd2ImportRegions = false;
    bool sd2ImportMarkers = false;
    bool sd2ImportAsTracks = false;
    bool sd2ShowDialog = true;
    bool sd2ImportPauses = false;
};

// The region and marker lists of one file, markers shared out over regions.
class SvSd2ResReader {
public:
    // A fork that is missing or damaged, or lists that are damaged, leave the
    // lists empty: the file then comes in whole.
    static SvSd2ResReader fromFork(const platform::carbon::ResourceFork* fork, std::string fileName,
                                   int64_t audioLength);
    // Reads the fork of the file at the path, read-only.
    static SvSd2ResReader fromFile(const std::string& path, std::string fileName, int64_t audioLength);

    const std::vector<SvSd2Region>& sd2RegionArray() const { return m_sd2Regions; }
    const std::vector<SvSd2Marker>& sd2MarkerArray() const { return m_sd2Markers; }
    // The whole file as one region, named after the file without extension,
    // carrying every marker.
    SvSd2Region wholeFileRegion() const;

private:
    std::vector<SvSd2Region> m_sd2Regions;
    std::vector<SvSd2Marker> m_sd2Markers;
    std::string m_fileName;
    int64_t m_audioLength = 0;
};

// What the import dialog shows when it opens.
struct SvSd2DialogState {
    bool importAsFile = false;
    bool importMarkers = false;
    bool markersAsTracks = false;
    std::string headerText;
    std::string messageText;
};
SvSd2DialogState SvSd2DialogInitialState(const SvSd2ResReader& reader, const SvSd2ImportPreferences& prefs);

// What the user chose; selectedRows are rows of the region list in region
// mode (the single whole-file row in whole-file mode is row 0).
struct SvSd2DialogAnswer {
    bool importAsFile = false;
    bool importMarkers = false;
    bool markersAsTracks = false;
    std::vector<size_t> selectedRows;
};
// The dialog's answer with every row selected and the opening settings kept.
SvSd2DialogAnswer SvSd2DialogDefaultAnswer(const SvSd2ResReader& reader, const SvSd2DialogState& state);

// The regions to import; nothing when the user cancelled. The dialog runs
// through the current alerts.
std::optional<std::vector<SvSd2Region>> SvImportSd2Regions(const SvSd2ResReader& reader,
                                                           const SvSd2ImportPreferences& prefs);

// The region code's view of the regions to import.
SvSd2ImportChoice SvSd2ChoiceFromRegions(const std::vector<SvSd2Region>& regions, bool importPauses);

// The runner that reads the file's lists and follows the preferences.
class SvSd2ResourceImportRunner : public SvSd2ImportRunner {
public:
    explicit SvSd2ResourceImportRunner(SvSd2ImportPreferences prefs = {}) : m_prefs(prefs) {}
    void setPreferences(const SvSd2ImportPreferences& prefs) { m_prefs = prefs; }
    std::optional<SvSd2ImportChoice> chooseRegions(const SvAudioFile& file) override;

private:
    SvSd2ImportPreferences m_prefs;
};
