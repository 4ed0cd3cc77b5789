#include "toolkit/planes/layer_container.h"

#include <memory>
#include <new>
#include <vector>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/file_stream.h"
#include "toolkit/foundation/stream.h"

namespace {

void WriteHeader(GStream& stream, int32_t serial, int32_t count) {
    GWriteInt32(stream, static_cast<int32_t>(GLayerContainer::kTag));
    GWriteInt32(stream, GLayerContainer::kVersion);
    GWriteInt32(stream, serial);
    GWriteInt32(stream, count);
}

// The whole file, or false.
bool ReadWholeFile(const GFileRef& file, std::vector<uint8_t>& out) {
    GFileStream stream(file, kStreamRead);
    if (!stream.Open()) return false;
    try {
        out.resize(stream.GetLength());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool read = stream.ReadAll(out.data(), static_cast<uint32_t>(out.size()));
    stream.Close();
    return read;
}

// The smallest records the files can hold.
constexpr uint32_t kIndexRecord = 24;
constexpr uint32_t kSmallestLayer = 8;

}  // namespace

GLayerContainer& GLayerContainer::Shared() {
    static GLayerContainer container;
    return container;
}

void GLayerContainer::SetFiles(const GFileRef& index, const GFileRef& data) {
    indexFile_ = index;
    dataFile_ = data;
}

bool GLayerContainer::Load() {
    dirty_ = 0;
    std::vector<uint8_t> data, index;
    if (!ReadWholeFile(dataFile_, data) || !ReadWholeFile(indexFile_, index)) return false;
    layers_.clear();
    GMemoryStream indexStream(static_cast<const void*>(index.data()), static_cast<uint32_t>(index.size()), kNativeOrder);
    GMemoryStream dataStream(static_cast<const void*>(data.data()), static_cast<uint32_t>(data.size()), kNativeOrder);
    if (indexStream.Remaining() < 16 || static_cast<uint32_t>(GReadInt32(indexStream)) != kTag) return false;
    GReadInt32(indexStream);  // the index file's version is not checked
    GReadInt32(dataStream);   // nor the data file's tag
    GThrowIf(GReadInt32(dataStream) != kVersion);
    const int32_t serial = GReadInt32(indexStream);
    const int32_t count = GReadInt32(indexStream);
    GReadInt32(dataStream);
    GReadInt32(dataStream);
    GThrowIf(count < 0 || static_cast<uint32_t>(count) > indexStream.Remaining() / kIndexRecord ||
             static_cast<uint32_t>(count) > dataStream.Remaining() / kSmallestLayer);
    TMap loaded;
    for (int32_t i = 0; i < count; ++i) {
        TEntry entry;
        dataStream >> entry.layer;
        indexStream >> entry.index;
        entry.index.flags = (entry.index.flags | GImageIndex::kFlagInMemory) & ~GImageIndex::kFlagNotSaved;
        loaded[entry.index.number] = std::move(entry);
    }
    layers_ = std::move(loaded);
    serial_ = serial;
    return true;
}

bool GLayerContainer::Save() {
    GFileStream data(dataFile_, kStreamCreate | kStreamWrite);
    GFileStream index(indexFile_, kStreamCreate | kStreamWrite);
    if (!data.Open() || !index.Open()) return false;
    const int32_t count = static_cast<int32_t>(layers_.size());
    WriteHeader(index, serial_, count);
    WriteHeader(data, serial_, count);
    for (auto& [number, entry] : layers_) {
        entry.index.word = static_cast<int32_t>(data.GetPosition());
        entry.index.flags &= ~GImageIndex::kFlagNotSaved;
        data << entry.layer;
        index << entry.index;
    }
    // A shorter cache than the last one must not leave the old tail behind.
    data.SetLength(data.GetPosition());
    index.SetLength(index.GetPosition());
    data.Close();
    index.Close();
    dirty_ = 0;
    return true;
}

bool GLayerContainer::NeedsSave() const {
    if (!indexFile_.Exists() || !dataFile_.Exists()) return true;
    return dirty_ != 0;
}

bool GLayerContainer::DeleteFiles() const {
    bool both = true;
    for (const GFileRef* file : {&indexFile_, &dataFile_}) {
        if (file->Exists())
            both = file->Delete() && both;
        else
            both = false;
    }
    return both;
}

void GLayerContainer::LoadAtStart(const GFileRef& index, const GFileRef& data) {
    SetFiles(index, data);
    try {
        Load();
    } catch (const std::exception&) {
        layers_.clear();
        DeleteFiles();
    }
}

void GLayerContainer::SaveAtStop() {
    try {
        if (NeedsSave()) {
            if (!Save()) DeleteFiles();
            layers_.clear();
        }
    } catch (const std::exception&) {
        DeleteFiles();
    }
}

const GLayerContainer::TEntry* GLayerContainer::FindByKey(int32_t key) const {
    for (const auto& [number, entry] : layers_)
        if (entry.index.key == key) return &entry;
    return nullptr;
}

bool GLayerContainer::GetLayer(const GImageIndex& index, GImageLayer& out) {
    auto found = layers_.find(index.number);
    if (found == layers_.end()) return false;
    TEntry& entry = found->second;
    if ((entry.index.flags & GImageIndex::kFlagInMemory) == 0) {
        try {
            GFileStream data(dataFile_, kStreamRead);
            if (!data.Open()) return false;
            if (entry.index.word < 0 || !data.Seek(entry.index.word, kSeekFromStart)) return false;
            GImageLayer layer;
            data >> layer;
            entry.layer = layer;
            entry.index.flags = (entry.index.flags | GImageIndex::kFlagInMemory) & ~GImageIndex::kFlagNotSaved;
        } catch (const std::exception&) {
            return false;
        }
    }
    out = entry.layer;
    return true;
}

bool GLayerContainer::RenderAndStore(GStream& pairSource, long count, std::vector<GImageIndex>& out,
                                     const std::function<void()>& progress) {
    GImgPlaneSetPair pair;
    pairSource >> pair;
    if (count <= 0) return false;
    for (long i = 0; i < count; ++i) {
        if (progress) progress();
        GImgPlaneSet step = count == 1 ? GImgPlaneSet(pair.GetKey(0))
                                       : GImgPlaneSet::Interpolate(static_cast<float>(i) / static_cast<float>(count - 1),
                                                                   pair.GetKey(0), pair.GetKey(1));
        GChecksumStream checksum;
        checksum << step;
        const int32_t key = static_cast<int32_t>(~checksum.GetChecksum());
        if (const TEntry* known = FindByKey(key)) {
            out.push_back(known->index);
            continue;
        }
        if (!step.Render() || !step.GetResult()) continue;
        TEntry entry;
        entry.layer.Infos().push_back(GImageInfo(step.GetResult()));
        ++serial_;
        entry.index = GImageIndex(serial_, key);
        entry.index.flags = GImageIndex::kFlagNotSaved | GImageIndex::kFlagInMemory;
        entry.index.word = -1;
        out.push_back(entry.index);
        layers_[serial_] = std::move(entry);
        dirty_ = 1;
    }
    return true;
}

void GLayerContainer::WriteTo(GStream& stream) const {
    WriteHeader(stream, serial_, static_cast<int32_t>(layers_.size()));
    for (const auto& [number, entry] : layers_) stream << entry.index;
    for (const auto& [number, entry] : layers_) stream << entry.layer;
}

void GLayerContainer::CheckHeader(GStream& stream) {
    const uint32_t tag = static_cast<uint32_t>(GReadInt32(stream));
    const int32_t version = GReadInt32(stream);
    GThrowIf(tag != kTag || version != kVersion);
}
