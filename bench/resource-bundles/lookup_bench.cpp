// The look-up of a resource bundle, whose goal is under 2 microseconds:
// the worst case of the largest built bundle (a miss compares every name),
// and a table of 163 names (the largest table a bundle has had) run through
// the same look-up beside std::lower_bound on the same sorted names.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "resource-bundles/res_map.h"

namespace {

namespace fs = std::filesystem;

using Lookup = int (*)(const char*, const GResFormat**);

// A name past every table name in strcmp order, so the scan runs to the end.
constexpr const char* kMiss = "zz_not_in_any_bundle";

struct LargestBundle {
    Lookup lookup = nullptr;
    int32_t count = 0;
    std::string file;
};

LargestBundle OpenLargestBundle() {
    LargestBundle largest;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SENVOLA_BUNDLE_DIR, ec)) {
        if (entry.path().extension() != ".res") continue;
        void* handle = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        auto lookup = reinterpret_cast<Lookup>(dlsym(handle, "GetRessource"));
        auto count = static_cast<const int32_t*>(dlsym(handle, "ResMapElements"));
        if (lookup && count && *count > largest.count) largest = {lookup, *count, entry.path().string()};
    }
    return largest;
}

void BM_WorstLookupOfTheLargestBundle(benchmark::State& state) {
    static const LargestBundle bundle = OpenLargestBundle();
    if (!bundle.lookup) {
        state.SkipWithError("no bundle built; build the resource bundles first");
        return;
    }
    const GResFormat* out = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(bundle.lookup(kMiss, &out));
    state.SetLabel(fs::path(bundle.file).filename().string() + ", " + std::to_string(bundle.count) + " names");
}
BENCHMARK(BM_WorstLookupOfTheLargestBundle);

// 163 names shaped like a bundle's ("uv_ruk5_button_017"), sorted.
struct Table163 {
    std::vector<std::string> names;
    std::vector<ResMapEntry> map;
    GResFormatImagePNG record{"x", 0, 0, nullptr};
    Table163() {
        const char* kinds[] = {"back", "button", "graph", "lin", "rad", "thumb", "vert"};
        for (int i = 0; i < 163; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "uv_ruk5_%s_%03d", kinds[i % 7], i);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) map.push_back({n.c_str(), &record});
    }
};

const Table163& Table() {
    static const Table163 table;
    return table;
}

void BM_LinearLookupOf163(benchmark::State& state) {
    const Table163& t = Table();
    const GResFormat* out = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(LookUpResMap(t.map.data(), static_cast<int32_t>(t.map.size()), kMiss, &out));
}
BENCHMARK(BM_LinearLookupOf163);

void BM_LowerBoundOf163(benchmark::State& state) {
    const Table163& t = Table();
    for (auto _ : state) {
        auto it = std::lower_bound(t.map.begin(), t.map.end(), kMiss, [](const ResMapEntry& e, const char* name) {
            return std::strcmp(e.name, name) < 0;
        });
        const bool found = it != t.map.end() && std::strcmp(it->name, kMiss) == 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LowerBoundOf163);

}  // namespace
