#pragma once
// The style hook of the effect editors' image-drawn sliders and knobs: a
// new look recolours a range of their images, each to the style's hue and
// cached under the style's tag, so that every widget of one look shares
// the recoloured copies. An id without an image is passed over.

#include <string>

#include "toolkit/views/controls/image_array_mixin.h"

inline void RecolourImages(GImageArrayMixin& table, long firstId, long lastId, long hue, long tag) {
    const std::string tagText = std::to_string(tag);
    for (long id = firstId; id <= lastId; ++id)
        if (table.HasImage(id)) table.RecolorImage(id, hue, tagText.c_str());
}
