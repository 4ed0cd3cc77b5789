#pragma once
// The mouse cursors of a tool: a table from a key to a picture and the
// point of the picture that marks the mouse position. A tool keys it by
// whatever decides the cursor; the overview keys it by the pair of drag
// behaviours of a part, so every part that moves the same way shows the
// same cursor. The table owns its shapes.

#include <map>
#include <memory>
#include <utility>

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"

template <typename Key>
class ZUZMouseShapeHandler {
public:
    struct TMouseShape {
        GRP<GImage> image;
        GGeoPoint<float> hotSpot;
        // The same picture object and the same hot spot.
        bool operator==(const TMouseShape& other) const {
            return image.Get() == other.image.Get() && hotSpot == other.hotSpot;
        }
    };

    ZUZMouseShapeHandler() = default;
    virtual ~ZUZMouseShapeHandler() = default;
    ZUZMouseShapeHandler(const ZUZMouseShapeHandler&) = delete;
    ZUZMouseShapeHandler& operator=(const ZUZMouseShapeHandler&) = delete;

    // A null image is refused; true when the key's shape changed.
    bool AddMouseShape(const Key& key, const GRP<GImage>& image, const GGeoPoint<float>& hotSpot) {
        if (!image) return false;
        TMouseShape shape{image, hotSpot};
        std::unique_ptr<TMouseShape>& held = shapes_[key];
        if (held && *held == shape) return false;
        held = std::make_unique<TMouseShape>(std::move(shape));
        return true;
    }
    // Null when the key has no shape; never adds an entry.
    const TMouseShape* GetMouseShape(const Key& key) const {
        const auto found = shapes_.find(key);
        return found == shapes_.end() ? nullptr : found->second.get();
    }
    bool ClearMouseShapes() {
        if (shapes_.empty()) return false;
        shapes_.clear();
        return true;
    }

private:
    std::map<Key, std::unique_ptr<TMouseShape>> shapes_;
};

// The key the overview uses: (horizontal behaviour, vertical behaviour).
using ZUZMouseShapePairHandler = ZUZMouseShapeHandler<std::pair<unsigned long, unsigned long>>;
