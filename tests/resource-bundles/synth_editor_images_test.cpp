// The synthesizer editor's graph images as the toolkit finds them: every
// name resolves at the size its point or button needs, and a point's
// picture is opaque at its image offset, where the graph reads it when a
// press lands on the point. Sizes and offsets come from the graphs' points,
// not from the manifest.

#include <gtest/gtest.h>

#include "tests/resource-bundles/bundle_images_fixture.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"

namespace {

struct Picture {
    const char* name;
    int width, height, columns;
    float offsetX, offsetY;  // where the point sits in the picture
};

// A point's picture is twice its image offset plus one pixel; the markers'
// offset is the tip of their arrow; the buttons show four looks across.
const Picture kPictures[] = {
    {"kessa_thumb_28sup", 5, 9, 1, 2, 6},    {"kessa_thumb_28sdown", 5, 9, 1, 2, 6},
    {"kessa_thumb_28lup", 5, 5, 1, 2, 2},    {"kessa_thumb_28ldown", 5, 5, 1, 2, 2},
    {"kessa_thumb_33sup", 5, 9, 1, 2, 6},    {"kessa_thumb_33sdown", 5, 9, 1, 2, 6},
    {"kessa_thumb_33lup", 5, 5, 1, 2, 2},    {"kessa_thumb_33ldown", 5, 5, 1, 2, 2},
    {"kessa_thumb_29", 13, 13, 1, 6, 6},     {"kessa_thumb_29cm", 13, 13, 1, 6, 6},
    {"kessa_thumb_30", 9, 9, 1, 4, 4},       {"kessa_button_23a", 10, 10, 4, 5, 5},
    {"kessa_button_23b", 10, 10, 4, 5, 5},   {"kessa_button_23c", 10, 10, 4, 5, 5},
    {"kessa_button_23d", 10, 10, 4, 5, 5},   {"kessa_button_24", 12, 12, 4, 6, 6},
};

TEST_F(BundleImages, SynthesizerGraphImagesResolveAtTheirSizeAndAreOpaqueAtTheirPoint) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        GRP<GImage> image;
        ASSERT_NO_THROW(image = GImage::Create(p.name));
        ASSERT_TRUE(image);
        if (p.columns > 1) {
            ASSERT_EQ(image->GetTilingKind(), kTilingTiled);
            EXPECT_EQ(image->GetTileColumns(), p.columns);
            EXPECT_EQ(image->GetTileWidth(), p.width);
            EXPECT_EQ(image->GetTileHeight(), p.height);
            ASSERT_TRUE(image->SelectTile(0, 0));
        } else {
            EXPECT_EQ(image->GetWidth(), p.width);
            EXPECT_EQ(image->GetHeight(), p.height);
        }
        uint8_t alpha = 0;
        ASSERT_TRUE(image->GetAPixel(long(p.offsetX), long(p.offsetY), alpha));
        EXPECT_GE(alpha, 192);
    }
}

TEST_F(BundleImages, AMissingSynthesizerImageIsAnErrorNotABlank) {
    EXPECT_THROW(GImage::Create("kessa_thumb_99"), GResException);
}

}  // namespace
