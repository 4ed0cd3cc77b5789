// Structure rebuild and package round trip of a large document: 500 regions,
// 99 tracks and 1000 markers.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/document/doc_data.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/package.h"

namespace {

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

void BM_StructureRebuild(benchmark::State& state) {
    LargeDocument large;
    for (auto _ : state) {
        auto rejected = large.doc->updateMakingCddaCompliantYES();
        benchmark::DoNotOptimize(rejected);
    }
    state.counters["tracks"] = static_cast<double>(large.doc->numTracks());
    state.counters["markers"] = static_cast<double>(large.doc->sortedMarkers().size());
    state.counters["rebuilds/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StructureRebuild)->Unit(benchmark::kMicrosecond);

void BM_PackageWriteAndRead(benchmark::State& state) {
    LargeDocument large;
    const std::string package = (large.folder / "Large.sv3").string();
    for (auto _ : state) {
        SvDocPackageContents contents;
        contents.documentData = large.doc->docDataSaverDict(false);
        if (!SvDocPackage_Write(contents, package, false)) state.SkipWithError("write failed");
        SvDocPackageContents read;
        if (!SvDocPackage_Read(read, package)) state.SkipWithError("read failed");
        SvDocData copy;
        if (!copy.setDataWithDocDict(&*read.documentData, nullptr)) state.SkipWithError("apply failed");
        benchmark::DoNotOptimize(copy.audioLength());
    }
    state.counters["documents/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PackageWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
