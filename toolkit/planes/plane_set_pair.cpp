#include "toolkit/planes/plane_set_pair.h"

#include <algorithm>
#include <cstring>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

GImgPlaneSetPair::GImgPlaneSetPair() : keys_{GImgPlaneSet(32, 32), GImgPlaneSet(32, 32)} {
    for (GImgPlaneSet& key : keys_) key.SetSize(1, 1, 1.0f);
}

GImgPlaneSetPair::GImgPlaneSetPair(uint32_t width, uint32_t height)
    : keys_{GImgPlaneSet(32, 32), GImgPlaneSet(32, 32)} {
    for (GImgPlaneSet& key : keys_) key.SetSize(width & 0xFFFFu, height & 0xFFFFu, 1.0f);
}

GImgPlaneSetPair::~GImgPlaneSetPair() { layers_.clear(); }

void GImgPlaneSetPair::SetCurrentKey(uint32_t index) {
    if (index <= 1) currentKey_ = index;
}

void GImgPlaneSetPair::CopyKey(int from, int to) {
    if (from == 0 && to == 1) keys_[1] = keys_[0];
    else if (from == 1 && to == 0) keys_[0] = keys_[1];
}

void GImgPlaneSetPair::AddPlane(const GImgPlane& plane) {
    for (GImgPlaneSet& key : keys_) key.AddPlane(plane);
}

long GImgPlaneSetPair::SelectPlane(long index) { return GetCurrentKey().SelectPlane(index); }

void GImgPlaneSetPair::SelectPlaneInBoth(long index) {
    for (GImgPlaneSet& key : keys_)
        if (key.GetPlaneCount() > index) key.SelectPlane(index);
}

GImgPlane* GImgPlaneSetPair::GetCurrentPlane() { return GetCurrentKey().GetCurrentPlane(); }
GImgPlane* GImgPlaneSetPair::GetCurrentKeyPlane(long index) { return GetCurrentKey().GetPlane(index); }

GImgPlane* GImgPlaneSetPair::GetPlane(long index) {
    if (!keys_[0].GetPlane(index)) return nullptr;
    return keys_[1].GetPlane(index);
}

GImgPlane* GImgPlaneSetPair::GetPlaneAtCurrentIndex() { return GetPlane(keys_[0].GetCurrentPlaneIndex()); }

void GImgPlaneSetPair::CopyPlaneToOtherKey(long index) {
    const GImgPlane* plane = GetCurrentKey().GetPlane(index);
    if (plane) keys_[1 - currentKey_].ReplacePlane(*plane, index);
}

void GImgPlaneSetPair::CopyCurrentPlaneToOtherKey() { CopyPlaneToOtherKey(keys_[0].GetCurrentPlaneIndex()); }

void GImgPlaneSetPair::SwapPlanes(long a, long b) {
    if (a == b || a < 0 || b < 0 || a >= keys_[0].GetPlaneCount() || b >= keys_[0].GetPlaneCount()) return;
    for (GImgPlaneSet& key : keys_) key.SwapPlanes(a, b);
}

void GImgPlaneSetPair::SetPlaneOn(bool on) {
    for (GImgPlaneSet& key : keys_) {
        GImgPlane* plane = key.GetCurrentPlane();
        if (!plane) break;
        plane->On(on);
        if (!on) {
            const long previous = key.GetCurrentPlaneIndex() - 1;
            key.SelectPlane(previous >= 0 ? previous : key.GetPlaneCount() - 1);
        }
    }
}

bool GImgPlaneSetPair::IsCurrentPlaneOn() {
    const GImgPlane* plane = keys_[0].GetCurrentPlane();
    return plane && plane->IsOn();
}

void GImgPlaneSetPair::SetPlaneMode(int32_t mode) {
    for (GImgPlaneSet& key : keys_) {
        GImgPlane* plane = key.GetCurrentPlane();
        if (!plane) break;
        plane->SetMode(mode);
    }
}

void GImgPlaneSetPair::SetPlaneName(const char* name) {
    if (!GetCurrentKey().GetCurrentPlane()) return;
    for (GImgPlaneSet& key : keys_)
        if (GImgPlane* plane = key.GetCurrentPlane()) plane->SetName(name);
}

void GImgPlaneSetPair::SetPlaneParam(int index, float value) {
    if (index < 0 || index >= GImgFunctor::kParamCount) return;
    if (GImgPlane* plane = GetCurrentPlane()) plane->SetParam(index, value);
}

void GImgPlaneSetPair::SetPlaneWord(const void* colourRecord) {
    GImgPlane* plane = GetCurrentPlane();
    if (!plane || !colourRecord) return;
    GRGB colour;
    std::memcpy(&colour, colourRecord, 4);
    plane->SetColor(colour);
}

void GImgPlaneSetPair::SetPlaneOpacity(float value) {
    if (GImgPlane* plane = GetCurrentPlane()) plane->SetOpacity(value);
}

bool GImgPlaneSetPair::Render(int key, bool flag) {
    if (!flag || (key != 0 && key != 1)) return false;
    return keys_[key].Render();
}

void GImgPlaneSetPair::DrawProfileH(int key, GRP<GImage>& target, float width, float height) const {
    if (key == 0 || key == 1) keys_[key].DrawProfileH(target, width, height);
}

void GImgPlaneSetPair::DrawProfileV(int key, GRP<GImage>& target, float width, float height) const {
    if (key == 0 || key == 1) keys_[key].DrawProfileV(target, width, height);
}

long GImgPlaneSetPair::HitTest(int key, const GGeoPoint<float>& point) const {
    return (key == 0 || key == 1) ? keys_[key].HitTest(point) : -1;
}

void GImgPlaneSetPair::SetScale(float scale) {
    for (GImgPlaneSet& key : keys_) key.SetScale(scale);
    ClearLayers();
}

void GImgPlaneSetPair::SetSize(uint32_t width, uint32_t height) {
    for (GImgPlaneSet& key : keys_) key.SetSize(width, height, 1.0f);
    ClearLayers();
}

void GImgPlaneSetPair::SetLayerCount(long count) {
    if (count < 0 || GetLayerCount() == count) return;
    layers_.clear();
    layers_.reserve(static_cast<size_t>(count));
    layers_.resize(static_cast<size_t>(count));
}

void GImgPlaneSetPair::ClearLayers() {
    layers_.clear();
    currentKey_ = 0;
}

GImageLayer GImgPlaneSetPair::GetLayer(long index) const {
    if (index >= 0 && index < GetLayerCount()) return layers_[static_cast<size_t>(index)];
    static const GImageLayer kEmpty;
    return kEmpty;
}

void GImgPlaneSetPair::RenderLayers() {
    const long n = GetLayerCount();
    if (n <= 1) return;
    const float step = 1.0f / static_cast<float>(n - 1);
    float t = 0.0f;
    for (long i = 0; i < n; ++i) {
        GImgPlaneSet frame = GImgPlaneSet::Interpolate(t, keys_[0], keys_[1]);
        if (frame.Render() && frame.GetResult()) {
            GImageLayer layer;
            layer.Infos().push_back(GImageInfo(frame.GetResult()));
            layers_[static_cast<size_t>(i)] = layer;
        }
        t += step;
    }
}

GStream& operator<<(GStream& stream, const GImgPlaneSetPair& pair) {
    const int32_t header[3] = {static_cast<int32_t>(GImgPlaneSetPair::kTag), GImgPlaneSetPair::kVersion, 2};
    for (const int32_t& word : header) GWriteRawWord(stream, &word);
    stream << pair.keys_[0] << pair.keys_[1];
    return stream;
}

GStream& operator>>(GStream& stream, GImgPlaneSetPair& pair) {
    int32_t tag = 0, version = 0, count = 0;
    GReadRawWord(stream, &tag);
    GThrowIf(static_cast<uint32_t>(tag) != GImgPlaneSetPair::kTag);
    GReadRawWord(stream, &version);
    GThrowIf(version != GImgPlaneSetPair::kVersion);
    GReadRawWord(stream, &count);
    for (int32_t i = 0; i < std::min(count, 2); ++i) stream >> pair.keys_[i];
    return stream;
}

GStream& operator<<(GStream& stream, const GImageIndex& index) {
    const int32_t words[6] = {static_cast<int32_t>(GImageIndex::kTag), GImageIndex::kVersion, index.number,
                              index.key, index.word, index.flags};
    for (const int32_t& word : words) GWriteRawWord(stream, &word);
    return stream;
}

GStream& operator>>(GStream& stream, GImageIndex& index) {
    int32_t tag = 0, version = 0;
    GReadRawWord(stream, &tag);
    GThrowIf(static_cast<uint32_t>(tag) != GImageIndex::kTag);
    GReadRawWord(stream, &version);
    GThrowIf(version != GImageIndex::kVersion);
    int32_t fields[4];
    for (int32_t& field : fields) GReadRawWord(stream, &field);
    index.number = fields[0];
    index.key = fields[1];
    index.word = fields[2];
    index.flags = fields[3];
    return stream;
}
