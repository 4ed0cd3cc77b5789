// The image index cache's two files over untrusted bytes: the input is the
// index file, then optionally the separator line of fuzz_support.h and the
// data file. Loading refuses damage with false or the toolkit's own
// exception and leaves the cache empty; a cache that loads is saved, loads
// again to the same entries, and hands out every layer.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "toolkit/planes/layer_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
    const auto folder = fuzz::ScratchDir();
    const auto indexPath = folder / "cache.idx", dataPath = folder / "cache.db";
    fuzz::WriteFile(indexPath, parts.empty() ? std::string_view() : parts[0]);
    fuzz::WriteFile(dataPath, parts.size() > 1 ? parts[1] : std::string_view());

    GLayerContainer cache;
    cache.SetFiles(GFileRef(indexPath), GFileRef(dataPath));
    bool loaded = false;
    try {
        loaded = cache.Load();
    } catch (const std::exception&) {
        fuzz::Require(cache.Entries().empty(), "a refused cache holds nothing");
        return 0;
    }
    if (!loaded) return 0;

    for (const auto& [number, entry] : cache.Entries()) {
        GImageLayer layer;
        fuzz::Require(cache.GetLayer(entry.index, layer), "a loaded entry hands out its layer");
    }
    fuzz::Require(cache.Save(), "a loaded cache saves");
    GLayerContainer again;
    again.SetFiles(GFileRef(indexPath), GFileRef(dataPath));
    fuzz::Require(again.Load(), "a saved cache loads");
    fuzz::Require(again.Entries().size() == cache.Entries().size() && again.GetSerial() == cache.GetSerial(),
                  "a saved cache loads to the same entries");
    for (const auto& [number, entry] : again.Entries()) {
        const GLayerContainer::TEntry& before = cache.Entries().at(number);
        fuzz::Require(entry.index.key == before.index.key && entry.index.word == before.index.word,
                      "keys and data offsets survive a save");
    }
    return 0;
}
