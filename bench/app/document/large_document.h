#pragma once
// A large document for the benchmarks: 500 regions, 99 tracks and 1000
// markers over files the engine answers as CD audio without reading them.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/disk_file_engine.h"

namespace benchdoc {

namespace fs = std::filesystem;

constexpr int kRegions = 500;
constexpr int kTracks = 99;
constexpr int kMarkers = 1000;
constexpr int64_t kRegionFrames = 10 * 44100;

// Answers every file as CD audio of the same length; nothing is read.
class ConstantEngine : public SvDiskFileEngine {
public:
    std::optional<SvEngineFileFormat> getFileFormat(const std::string&) override {
        SvEngineFileFormat format;
        format.numFramesReal = format.numFramesSys = kRegionFrames;
        format.sampleRate = 44100;
        format.sampleSize = 2;
        format.numChannels = 2;
        format.fileType = 1;
        format.isLittleEndian = true;
        return format;
    }
    SvEngineDiskFile* newDiskFile(const std::string&) override { return reinterpret_cast<SvEngineDiskFile*>(&token); }
    bool diskFileIsValid(SvEngineDiskFile*) override { return true; }
    bool openDiskFile(SvEngineDiskFile*) override { return true; }
    void closeDiskFile(SvEngineDiskFile*) override {}
    void deleteDiskFile(SvEngineDiskFile*) override {}
    void setRightSplitFile(SvEngineDiskFile*, SvEngineDiskFile*) override {}

private:
    int token = 0;
};

struct LargeDocument {
    fs::path folder;
    ConstantEngine engine;
    std::unique_ptr<SvDocData> doc;

    LargeDocument() {
        std::string pattern = (fs::temp_directory_path() / "svdoc-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        SvSetDiskFileEngine(&engine);
        doc = std::make_unique<SvDocData>();
        std::vector<std::unique_ptr<SvRegion>> regions;
        for (int i = 0; i < kRegions; ++i) {
            const std::string path = (folder / ("take" + std::to_string(i) + ".wav")).string();
            std::ofstream(path) << "RIFF";
            // Every fifth region starts a track after a pause; the others
            // crossfade into their predecessor.
            const int64_t offset = i % 5 == 0 ? 88200 : -4410;
            regions.push_back(SvRegion::fileRegionWithPathArray({path}, doc.get(), offset));
        }
        doc->setRgnArray(std::move(regions));
        // Keep 99 automatic track starts; the others become index points,
        // and each region gets one more index point 3 s in: 1000 markers.
        for (int i = 0; i < kRegions; ++i) {
            SvRegion& region = *doc->rgnArray()[i];
            if (i % 5 != 0 || i / 5 >= kTracks) region.regionMarkers()[0]->setPauseLength(-1);
        }
        doc->dataChange_structure();
        for (const auto& region : doc->rgnArray()) region->addNewMarkerAtAbsPos(region->startAbsTime() + 3 * 44100, false);
        doc->updateMakingCddaCompliantYES();
        if (doc->numTracks() != kTracks || doc->sortedMarkers().size() != kMarkers) std::abort();
    }
    ~LargeDocument() {
        doc.reset();
        SvSetDiskFileEngine(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

}  // namespace benchdoc
