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
#include "bench/app/document/large_document.h"

namespace {

using benchdoc::LargeDocument;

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
