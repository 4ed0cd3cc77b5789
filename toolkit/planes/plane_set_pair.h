#pragma once
// A control whose look follows its value is drawn from two plane sets, its
// key frames. The pair keeps their plane lists parallel, edits the current
// key or both, and renders the in-between frames into image layers.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/image_layer.h"
#include "toolkit/planes/plane_set.h"

class GImgPlaneSetPair {
public:
    static constexpr uint32_t kTag = 0x49464143;  // 'IFAC'
    static constexpr int32_t kVersion = 1;

    GImgPlaneSetPair();
    GImgPlaneSetPair(uint32_t width, uint32_t height);
    virtual ~GImgPlaneSetPair();

    void SetCurrentKey(uint32_t index);
    uint32_t GetCurrentKeyIndex() const { return currentKey_; }
    GImgPlaneSet& GetKey(int index) { return keys_[index == 1 ? 1 : 0]; }
    const GImgPlaneSet& GetKey(int index) const { return keys_[index == 1 ? 1 : 0]; }
    GImgPlaneSet& GetCurrentKey() { return keys_[currentKey_]; }
    uint32_t GetWidth() const { return keys_[0].GetWidth(); }
    uint32_t GetHeight() const { return keys_[0].GetHeight(); }
    int32_t GetCurrentPlaneIndex() const { return keys_[0].GetCurrentPlaneIndex(); }
    void CopyKey(int from, int to);

    void AddPlane(const GImgPlane& plane);
    long SelectPlane(long index);
    void SelectPlaneInBoth(long index);
    GImgPlane* GetCurrentPlane();
    GImgPlane* GetCurrentKeyPlane(long index);
    GImgPlane* GetPlane(long index);
    GImgPlane* GetPlaneAtCurrentIndex();
    void CopyPlaneToOtherKey(long index);
    void CopyCurrentPlaneToOtherKey();
    void SwapPlanes(long a, long b);
    void SetPlaneOn(bool on);
    bool IsCurrentPlaneOn();
    void SetPlaneMode(int32_t mode);
    void SetPlaneName(const char* name);
    void SetPlaneParam(int index, float value);
    // The record's first four bytes are the colour.
    void SetPlaneWord(const void* colourRecord);
    void SetPlaneOpacity(float value);

    void SetEffect(const GImgEffect& effect) { GetCurrentKey().Effect() = effect; }
    void GetEffect(GImgEffect& out) { out = GetCurrentKey().Effect(); }

    bool Render(int key, bool flag);
    void DrawProfileH(int key, GRP<GImage>& target, float width, float height) const;
    void DrawProfileV(int key, GRP<GImage>& target, float width, float height) const;
    long HitTest(int key, const GGeoPoint<float>& point) const;
    void SetScale(float scale);
    void SetSize(uint32_t width, uint32_t height);

    void SetLayerCount(long count);
    void ClearLayers();
    long GetLayerCount() const { return static_cast<long>(layers_.size()); }
    GImageLayer GetLayer(long index) const;
    // Frame i of n shows the keys interpolated at i / (n - 1).
    void RenderLayers();

private:
    friend GStream& operator<<(GStream&, const GImgPlaneSetPair&);
    friend GStream& operator>>(GStream&, GImgPlaneSetPair&);

    GImgPlaneSet keys_[2];
    std::vector<GImageLayer> layers_;
    uint32_t currentKey_ = 0;
};

// The entry of one rendered design in the image-index cache.
class GImageIndex {
public:
    static constexpr uint32_t kTag = 0x49494458;  // 'IIDX'
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kFlagNotSaved = 1;
    static constexpr int32_t kFlagInMemory = 2;

    GImageIndex() = default;
    GImageIndex(int32_t numberValue, int32_t keyValue) : number(numberValue), key(keyValue) {}
    virtual ~GImageIndex() = default;

    bool operator<(const GImageIndex& other) const { return number < other.number; }

    int32_t number = 0;
    int32_t key = 0;
    int32_t word = -1;  // the cache keeps the data offset here
    int32_t flags = 1;
};

GStream& operator<<(GStream& stream, const GImgPlaneSetPair& pair);
// Reads the first two keys of the chunk; a count of 1 leaves key 1 as it was.
GStream& operator>>(GStream& stream, GImgPlaneSetPair& pair);
GStream& operator<<(GStream& stream, const GImageIndex& index);
GStream& operator>>(GStream& stream, GImageIndex& index);
