// Image views in a root on a recording host: their sizes follow the
// picture, and what they draw is read back from the root's screen image,
// where each test-made picture has colours of its own.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kPicture(255, 200, 30, 30);
constexpr GRGB kDisabledPicture(255, 30, 30, 200);

GRP<GImage> FlatPicture(long width, long height, GRGB colour, const std::string& name = "") {
    GRP<GImage> picture = GImage::CreateBlank(width, height, kPixelFormatARGB);
    picture->Fill(colour);
    if (!name.empty()) picture->SetName(name);
    return picture;
}

GRGB FrameColour(long column) { return GRGB(255, static_cast<uint8_t>(60 + 70 * column), 120, 10); }

// Flat frames side by side, framed by the separator lines of the key colour.
GRP<GImage> FrameStrip(long columns, long tw, long th) {
    GRP<GImage> strip = GImage::CreateBlank(columns * (tw + 1) + 1, th + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long column = 0; column < columns; ++column)
        for (long y = 0; y < th; ++y)
            for (long x = 0; x < tw; ++x)
                strip->SetPixel(column * (tw + 1) + 1 + x, 1 + y, FrameColour(column), GMode(kModeSrc, 255));
    strip->SetTileGrid(columns, 1, tw, th);
    return strip;
}

GView::TInfo InfoAt(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

struct RootFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    RootFixture() { new CLoggingView(&root, 99, {0, 0, 200, 100}, nullptr, "background", kWhite); }
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
    GRGB PixelAt(long x, long y) {
        root.RedrawAll();
        GRGB colour;
        EXPECT_TRUE(root.GetScreenImage() && root.GetScreenImage()->GetPixel(x, y, colour));
        return colour;
    }
};

TEST(ImageView, LayoutGivesItExactlyTheRoomOfItsPicture) {
    RootFixture f;
    auto* view = new GImageView(&f.root, InfoAt(1, 0, 0, 10, 10), FlatPicture(120, 40, kPicture), 0);
    EXPECT_EQ(view->GetMinWidth(), 120.0f);
    EXPECT_EQ(view->GetPrefWidth(), 120.0f);
    EXPECT_EQ(view->GetMaxWidth(), 120.0f);
    EXPECT_EQ(view->GetMinHeight(), 40.0f);
    EXPECT_EQ(view->GetPrefHeight(), 40.0f);
    EXPECT_EQ(view->GetMaxHeight(), 40.0f);
}

TEST(ImageView, ASourceWithoutAPictureMakesNoView) {
    RootFixture f;
    const size_t children = f.root.GetChildren().size();
    EXPECT_THROW(new GImageView(&f.root, InfoAt(1, 0, 0, 10, 10), GRP<GImage>(), 0), GSystemException);
    EXPECT_THROW(new GImageView(&f.root, InfoAt(2, 0, 0, 10, 10), "image_view_no_such_picture", false, 0),
                 GResException);
    EXPECT_THROW(GImageView::Create(&f.root, InfoAt(3, 0, 0, 10, 10), static_cast<const GResFormatImagePNG*>(nullptr),
                                    false, 0),
                 GSystemException);
    EXPECT_EQ(f.root.GetChildren().size(), children);
}

TEST(ImageView, TheCopyModeDrawsTheFrameOfItsPictureAtTheTopLeft) {
    RootFixture f;
    auto* view = new GImageView(&f.root, InfoAt(1, 10, 20, 60, 40), FrameStrip(3, 30, 20), 2);
    view->SetImageFrame(GImageView::kPictureId, 2);
    f.Open();
    EXPECT_EQ(f.PixelAt(10, 20), FrameColour(2));
    EXPECT_EQ(f.PixelAt(39, 39), FrameColour(2));
    EXPECT_EQ(f.PixelAt(40, 20), kWhite);
    EXPECT_EQ(f.PixelAt(10, 40), kWhite);
}

// While the view is disabled the drawable mode shows the second picture,
// centred; the copy mode shows the first whatever the state.
TEST(ImageView, DisabledTheDrawableModeShowsTheSecondPictureCentred) {
    struct Case {
        int32_t mode;
        bool enabled;
        GRGB shown;
        long left, top;  // of the picture, in the root
    };
    const Case cases[] = {
        {GImageView::kDrawableMode, false, kDisabledPicture, 10 + 20, 20 + 15},
        {GImageView::kDrawableMode, true, kPicture, 10 + 20, 20 + 15},
        {GImageView::kCopyMode, false, kPicture, 10, 20},
        {GImageView::kCopyMode, true, kPicture, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.enabled ? " enabled" : " disabled"));
        RootFixture f;
        auto* view = new GImageView(&f.root, InfoAt(1, 10, 20, 60, 40), FlatPicture(20, 10, kPicture), c.mode);
        view->SetImage(GImageView::kDisabledPictureId, FlatPicture(20, 10, kDisabledPicture), 0);
        f.Open();
        if (!c.enabled) view->Disable(true);
        EXPECT_EQ(f.PixelAt(c.left, c.top), c.shown);
        EXPECT_EQ(f.PixelAt(c.left + 19, c.top + 9), c.shown);
        EXPECT_EQ(f.PixelAt(c.left - 1, c.top), kWhite);
        EXPECT_EQ(f.PixelAt(c.left + 20, c.top + 9), kWhite);
        EXPECT_EQ(f.PixelAt(c.left, c.top + 10), kWhite);
    }
}

TEST(ImageView, AScaledViewDrawsFromTheRescaledTable) {
    const GRP<GImage> picture = FlatPicture(10, 5, kPicture, "image_view_scaled_picture");
    ASSERT_TRUE(GImage::AddToCache(picture) || GImage::HasCachedImage("image_view_scaled_picture"));
    RootFixture f;
    auto* view = new GImageView(&f.root, InfoAt(1, 10, 20, 60, 40), picture, 0);
    view->SetScale(2.0f);
    f.Open();
    EXPECT_EQ(view->GetPrefWidth(), 20.0f);
    EXPECT_EQ(view->GetPrefHeight(), 10.0f);
    EXPECT_EQ(f.PixelAt(10, 20), kPicture);
    EXPECT_EQ(f.PixelAt(29, 29), kPicture);
    EXPECT_EQ(f.PixelAt(30, 20), kWhite);
    EXPECT_EQ(f.PixelAt(10, 30), kWhite);
    EXPECT_EQ(picture->GetWidth(), 10);  // the cached original is untouched
}

}  // namespace
