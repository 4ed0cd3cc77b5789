#pragma once
// The on-disk cache of rendered control images: an index file of
// GImageIndex records and a data file of the image layers they find, both
// headed 'IRES' version 3. One process-wide container owns the map and the
// two file references; the toolkit loads it at start and writes it at stop.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "toolkit/drawing/image_layer.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/planes/plane_set_pair.h"

class GLayerContainer {
public:
    static constexpr uint32_t kTag = 0x49524553;  // 'IRES'
    static constexpr int32_t kVersion = 3;

    struct TEntry {
        GImageIndex index;
        GImageLayer layer;
    };
    using TMap = std::map<int32_t, TEntry>;  // by index number

    GLayerContainer() = default;
    virtual ~GLayerContainer() { layers_.clear(); }

    static GLayerContainer& Shared();

    void SetFiles(const GFileRef& index, const GFileRef& data);
    // False for missing or unreadable files or an index file of another tag;
    // throws the conditional error for a data file of another version and
    // for damaged records. The map changes only when loading succeeds.
    bool Load();
    bool Save();
    bool NeedsSave() const;
    bool DeleteFiles() const;

    // The toolkit's start and stop: a file pair that will not load is
    // deleted and the cache starts empty; a failed save deletes both files.
    void LoadAtStart(const GFileRef& index, const GFileRef& data);
    void SaveAtStop();

    const TEntry* FindByKey(int32_t key) const;
    bool GetLayer(const GImageIndex& index, GImageLayer& out);
    bool RenderAndStore(GStream& pairSource, long count, std::vector<GImageIndex>& out,
                        const std::function<void()>& progress = {});
    void WriteTo(GStream& stream) const;
    static void CheckHeader(GStream& stream);

    const TMap& Entries() const { return layers_; }
    void Clear() { layers_.clear(); }
    int32_t GetSerial() const { return serial_; }
    bool IsDirty() const { return dirty_ != 0; }

private:
    TMap layers_;
    int32_t serial_ = 0;
    GFileRef indexFile_;
    GFileRef dataFile_;
    uint8_t dirty_ = 0;
};
