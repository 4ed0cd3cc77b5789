#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/drawing/context_port.h"
#include "toolkit/drawing/image_layer.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/images/image.h"
#include "toolkit/images/platform_image.h"

namespace {

constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kBlue(255, 0, 0, 255);
constexpr GRGB kClear(0, 0, 0, 0);

GRP<GImage> Filled(long w, long h, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatARGB);
    image->Fill(colour, kChannelsAll);
    return image;
}

GRGB At(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    EXPECT_TRUE(image->GetPixel(x, y, c)) << x << "," << y;
    return c;
}

TEST(ImagePort, CreatedOverTheWholeImage) {
    GRP<GImage> image = Filled(40, 30, kClear);
    GRP<GPort> port = GPort::CreateForImage(image);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->GetRefCount(), 1);
    EXPECT_EQ(port->GetClipRect(), GGeoRect<float>(0, 0, 40, 30));
    EXPECT_EQ(port->GetOrigin(), GGeoPoint<float>(0, 0));
    EXPECT_EQ(port->GetSize(), GGeoPoint<float>(40, 30));
    GImagePort none(static_cast<GImage*>(nullptr));
    EXPECT_EQ(none.GetSize(), GGeoPoint<float>(0, 0));
    GRGB c(1, 2, 3, 4);
    none.GetPixel(0, 0, c);
    none.PutFillPixel(0, 0, &kRed);
    EXPECT_EQ(c, GRGB(1, 2, 3, 4));
    EXPECT_FALSE(none.CopyImage({}));
}

TEST(ImagePort, PixelsBlendThroughThePortsModesAtTheOrigin) {
    GRP<GImage> image = Filled(10, 10, kBlue);
    GImagePort port(image);
    port.SetOrigin({2, 3});
    port.GIFill::SetMode(GMode(kModeSrc, kChannelsAll, 255));
    port.PutFillPixel(1, 1, &kRed);
    EXPECT_EQ(At(image, 3, 4), kRed);
    port.GILine::SetMode(GMode(kModeSrcOver, kChannelsAll, 255));
    const GRGB half(128, 255, 255, 255);
    port.PutLinePixel(0, 0, &half);
    // SrcOver at alpha 128: weight (255 x 129) >> 8 = 128 over blue.
    const GRGB mixed = At(image, 2, 3);
    EXPECT_EQ(mixed.r, (128 * 256 + 127 * 1) >> 8);
    EXPECT_EQ(mixed.b, (128 * 256 + 127 * 256) >> 8);
    port.PutFillPixel(50, 50, &kRed);  // outside: ignored
    GRGB read;
    port.GetPixel(1, 1, read);
    EXPECT_EQ(read, kRed);
}

TEST(ImagePort, FillRectIntoAnImage) {
    GRP<GImage> image = Filled(20, 20, kClear);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->GIFill::SetColor(kRed);
    port->FillRect({0, 0, 10, 10});
    for (long y = 0; y < 20; ++y)
        for (long x = 0; x < 20; ++x) EXPECT_EQ(At(image, x, y), x <= 10 && y <= 10 ? kRed : kClear) << x << "," << y;
}

TEST(ImagePort, DrawImageAndDrawDrawableUseTheOrigin) {
    GRP<GImage> target = Filled(20, 20, kClear);
    GImagePort port(target);
    port.SetOrigin({5, 6});
    GRP<GImage> source = Filled(4, 4, kRed);
    source->SetPosition(1, 1);
    port.DrawDrawable(source.Get(), 1.0f);
    EXPECT_EQ(At(target, 6, 7), kRed);
    EXPECT_EQ(At(target, 9, 10), kRed);
    EXPECT_EQ(At(target, 10, 11), kClear);
    EXPECT_EQ(source->GetPosition(), GGeoPoint<float>(1, 1));
    GRP<GImage> blue = Filled(2, 2, kBlue);
    port.DrawImage(blue.Get(), 10, 10, 0, 0, 2, 2);
    EXPECT_EQ(At(target, 15, 16), kBlue);
    EXPECT_EQ(At(target, 16, 17), kBlue);
}

// An image port that notes what it is asked to draw as a drawable.
class NotingImagePort : public GImagePort {
public:
    using GImagePort::GImagePort;
    void DrawDrawable(GImage* image, float factor) override {
        drawn.push_back({image, factor});
        GImagePort::DrawDrawable(image, factor);
    }
    std::vector<std::pair<GImage*, float>> drawn;
};

TEST(ImagePort, AnImageDrawnAsADrawableLandsAtItsPosition) {
    GRP<GImage> target = Filled(12, 12, kClear);
    NotingImagePort port(target);
    port.SetOrigin({1, 0});
    GRP<GImage> source = Filled(3, 2, kRed);
    source->SetPosition(4, 5);
    EXPECT_TRUE(source->DrawInPort(&port));
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].first, source.Get());
    EXPECT_EQ(port.drawn[0].second, 1.0f);
    EXPECT_EQ(At(target, 5, 5), kRed);
    EXPECT_EQ(At(target, 7, 6), kRed);
    EXPECT_EQ(At(target, 4, 5), kClear);
    EXPECT_EQ(At(target, 8, 5), kClear);
    EXPECT_EQ(At(target, 5, 7), kClear);

    // Storage images are never handed to the port.
    GRP<GImage> storage = GImage::CreateStorage(3, 2, kPixelFormatARGB);
    ASSERT_TRUE(storage);
    EXPECT_TRUE(storage->DrawInPort(&port));
    EXPECT_EQ(port.drawn.size(), 1u);
}

TEST(ImagePort, CopyImageTakesTheAreaFromTheOrigin) {
    GRP<GImage> target = Filled(20, 20, kClear);
    GRP<GPort> port = GPort::CreateForImage(target);
    port->GIFill::SetColor(kRed);
    port->FillRect({3, 3, 3, 3});
    GRP<GImage> whole = port->CopyImage({});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetWidth(), 20);
    EXPECT_EQ(At(whole, 3, 3), kRed);
    port->SetOrigin({3, 3});
    GRP<GImage> area = port->CopyImage({0, 0, 5, 4});
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetWidth(), 5);
    EXPECT_EQ(area->GetHeight(), 4);
    EXPECT_EQ(At(area, 0, 0), kRed);
    EXPECT_EQ(At(area, 1, 0), kClear);
    EXPECT_FALSE(port->CopyImage({30, 30, 40, 40}));
}

// The cheap answer must be the copy's own: a control asks it before
// drawing and is skipped on false.
TEST(ImagePort, CanCopyImageAgreesWithCopyImage) {
    GRP<GImage> target = Filled(20, 20, kClear);
    GRP<GPort> port = GPort::CreateForImage(target);
    port->SetOrigin({3, 3});
    const GGeoRect<float> areas[] = {{}, {0, 0, 5, 4}, {-10, -10, -2, -2}, {16, 16, 30, 30},
                                     {17, 0, 20, 5}, {-3, -3, -2, -2}, {30, 30, 40, 40}};
    for (const GGeoRect<float>& area : areas) {
        const bool copied = static_cast<bool>(port->CopyImage(area));
        EXPECT_EQ(port->CanCopyImage(area), copied) << area.left << "," << area.top;
    }
    EXPECT_TRUE(port->CanCopyImage({16, 16, 30, 30})) << "a corner on the image is enough";
    EXPECT_FALSE(port->CanCopyImage({17, 0, 20, 5})) << "just right of the image";
}

TEST(ImagePort, SetImageCopyTakesACopy) {
    GRP<GImage> first = Filled(2, 2, kRed);
    GImagePort port(first);
    GRP<GImage> source = Filled(3, 3, kBlue);
    EXPECT_TRUE(port.SetImageCopy(source));
    ASSERT_TRUE(port.GetImage());
    EXPECT_NE(port.GetImage().Get(), source.Get());
    EXPECT_EQ(At(port.GetImage(), 2, 2), kBlue);
    EXPECT_EQ(first->GetRefCount(), 1);
}

TEST(ImagePort, ClearFillsTheClip) {
    GRP<GImage> image = Filled(8, 8, kClear);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->SetClipRect({2, 2, 6, 5});
    port->SetOrigin({1, 1});
    port->Clear(kBlue);
    EXPECT_EQ(At(image, 2, 2), kBlue);
    EXPECT_EQ(At(image, 5, 4), kBlue);
    EXPECT_EQ(At(image, 6, 4), kClear);
    EXPECT_EQ(At(image, 1, 1), kClear);
    EXPECT_EQ(port->GetOrigin(), GGeoPoint<float>(1, 1));
}

TEST(ImageLayer, ComposesItsImagesOverTheArea) {
    GRP<GImage> target = Filled(20, 20, kClear);
    GRP<GPort> port = GPort::CreateForImage(target);
    GRP<GImage> red = Filled(10, 10, kRed), blue = Filled(4, 4, kBlue);
    blue->SetPosition(2, 2);
    GImageLayer layer;
    layer.Infos().push_back(GImageInfo(red));
    GImageInfo second(blue);
    second.rect = {2, 2, 6, 6};
    layer.Infos().push_back(second);
    layer.GIFill::SetNoFill();
    layer.MarkBoundsDirty();
    ASSERT_TRUE(layer.Draw(port));
    EXPECT_EQ(At(target, 0, 0), kRed);
    EXPECT_EQ(At(target, 3, 3), kBlue);
    EXPECT_EQ(At(target, 9, 9), kRed);
    EXPECT_EQ(At(target, 10, 10), kClear);
}

// A drawing target that keeps what it is asked to do.
class RecordingTarget : public GPlatformTarget {
public:
    struct Call {
        int quality;
        float x, y, w, h;
    };
    std::vector<Call> calls;
    int quality = 0;
    void SetInterpolationQuality(int q) override { quality = q; }
    void DrawImage(float x, float y, float w, float h, const GPlatformImage&) override {
        calls.push_back({quality, x, y, w, h});
    }
};

TEST(ContextPort, DrawsFinishedImagesScaled) {
    RecordingTarget target;
    GRP<GPort> port = GPort::CreateForContext(&target, {0, 0, 100, 100});
    ASSERT_TRUE(port);
    GRP<GImage> image = Filled(10, 10, kRed);
    image->SetPosition(3, 4);
    port->SetScale(2);
    port->DrawDrawable(image.Get(), 1);
    port->SetScale(1);
    port->DrawDrawable(image.Get(), 1);
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].quality, GPlatformTarget::kInterpolationHigh);
    EXPECT_EQ(target.calls[0].x, 6);
    EXPECT_EQ(target.calls[0].y, 8);
    EXPECT_EQ(target.calls[0].w, 20);
    EXPECT_EQ(target.calls[0].h, 20);
    EXPECT_EQ(target.calls[1].quality, GPlatformTarget::kInterpolationNone);
    EXPECT_EQ(target.calls[1].x, 3);
    EXPECT_EQ(target.calls[1].w, 10);
}

TEST(ContextPort, OriginComesFromTheRectangle) {
    RecordingTarget target;
    GRP<GPort> port = GPort::CreateForContext(&target, {7, 9, 50, 60});
    EXPECT_EQ(port->GetOrigin(), GGeoPoint<float>(7, 9));
    EXPECT_EQ(port->GetBounds(), GGeoRect<float>(7, 9, 50, 60));
    EXPECT_EQ(port->GetClipRect(), GGeoRect<float>(7, 9, 50, 60));
    GRP<GImage> image = Filled(2, 2, kRed);
    port->DrawDrawable(image.Get(), 1);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].x, 7);
    EXPECT_EQ(target.calls[0].y, 9);
}

TEST(ContextPort, KeepsNoPixels) {
    RecordingTarget target;
    GRP<GPort> port = GPort::CreateForContext(&target, {0, 0, 10, 10});
    port->GIFill::SetColor(kRed);
    port->FillRect({0, 0, 5, 5});
    port->DrawLine(0, 0, 9, 9, true);
    EXPECT_FALSE(port->CopyImage({0, 0, 5, 5}));
    EXPECT_FALSE(port->CanCopyImage({0, 0, 5, 5}));
    EXPECT_EQ(port->GetSize(), GGeoPoint<float>(0, 0));
    GImageLayer layer;
    layer.Infos().push_back(GImageInfo(Filled(2, 2, kRed)));
    layer.MarkBoundsDirty();
    layer.GIFill::SetNoFill();
    layer.Draw(port);
    EXPECT_TRUE(target.calls.empty());
}

}  // namespace
