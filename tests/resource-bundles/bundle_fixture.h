#pragma once
// What the bundle tests share: the bundles the build made, each opened with
// dlopen and paired with its manifest and the folder of its drawn images.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/foundation/resource_format.h"
#include "tools/bundle-images/manifest.h"

namespace bundle_test {

namespace fs = std::filesystem;

struct MapEntry {
    const char* name;
    const GResFormat* record;
};

using Lookup = int (*)(const char*, const GResFormat**);

struct Bundle {
    std::string name;
    fs::path file;
    fs::path images;
    std::vector<bundle_manifest::Row> rows;
    void* handle = nullptr;
    Lookup getRessource = nullptr;
    Lookup getLibRessource = nullptr;
    const MapEntry* map = nullptr;
    const int32_t* count = nullptr;
};

inline fs::path BundleFolder() { return SENVOLA_BUNDLE_DIR; }
inline fs::path GeneratorPath() { return fs::path(SENVOLA_BINARY_DIR) / "tools" / "senvola-bundle-images"; }
inline fs::path EmbedderPath() { return fs::path(SENVOLA_BINARY_DIR) / "tools" / "senvola-bundle-embed"; }
inline fs::path ManifestFolder() { return fs::path(SENVOLA_SOURCE_DIR) / "resource-bundles"; }

inline std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Every bundle with a manifest, opened; a failure is reported once per bundle.
inline const std::vector<Bundle>& Bundles() {
    static const std::vector<Bundle> bundles = [] {
        std::vector<Bundle> out;
        std::vector<fs::path> manifests;
        for (const auto& entry : fs::directory_iterator(ManifestFolder()))
            if (entry.path().extension() == ".manifest") manifests.push_back(entry.path());
        std::sort(manifests.begin(), manifests.end());
        for (const fs::path& manifest : manifests) {
            Bundle b;
            b.name = manifest.stem().string();
            b.file = BundleFolder() / (b.name + ".res");
            b.images = fs::path(SENVOLA_BINARY_DIR) / "resource-bundles" / (b.name + "-images");
            std::string error;
            EXPECT_TRUE(bundle_manifest::Read(manifest.string(), b.rows, error)) << error;
            b.handle = dlopen(b.file.c_str(), RTLD_NOW | RTLD_LOCAL);
            EXPECT_NE(b.handle, nullptr) << b.file << ": " << dlerror();
            if (b.handle) {
                b.getRessource = reinterpret_cast<Lookup>(dlsym(b.handle, "GetRessource"));
                b.getLibRessource = reinterpret_cast<Lookup>(dlsym(b.handle, "GetLibRessource"));
                b.map = static_cast<const MapEntry*>(dlsym(b.handle, "ResMap"));
                b.count = static_cast<const int32_t*>(dlsym(b.handle, "ResMapElements"));
            }
            out.push_back(b);
        }
        return out;
    }();
    return bundles;
}

}  // namespace bundle_test
