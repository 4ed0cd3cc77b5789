#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/image_layer.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

namespace {

using RectF = GGeoRect<float>;
using PointF = GGeoPoint<float>;

// A drawable with fixed bounds that counts its drawings and fills a span.
class Box : public GDrawable {
public:
    RectF box{10, 20, 30, 60};
    int drawn = 0;
    void DoSetPosition(const PointF& p) override {
        box = {p.x, p.y, p.x + box.Width(), p.y + box.Height()};
        MarkBoundsDirty();
    }
    void ComputeBounds() override { SetLocalBounds(box); }
    bool DrawContents(GDrawablePort*) override {
        ++drawn;
        FillSpan(1, 3, 2);
        return true;
    }
};

TEST(Drawable, NewDrawableStartsFromTheDefaults) {
    GDrawable d;
    EXPECT_TRUE(d.IsBoundsDirty());
    EXPECT_FALSE(d.IsMarked());
    EXPECT_EQ(d.GetLineStyle(), gDefaultLine.GetLineStyle());
    EXPECT_EQ(d.GetTextAlignment(), gDefaultText.GetTextAlignment());
    EXPECT_EQ(d.GetBounds(), GDrawable::kEmptyBounds);
    d.SetMarked(true);
    EXPECT_TRUE(d.IsMarked());
    EXPECT_EQ(d.GetFlags(), GDrawable::kMarked);
}

TEST(Drawable, DrawInPortNeedsAPort) {
    Box box;
    EXPECT_FALSE(box.DrawInPort(nullptr));
    EXPECT_FALSE(box.Draw(GRP<GPort>()));
    EXPECT_EQ(box.drawn, 0);
}

TEST(Drawable, ALentPortIsDrawnIntoAndLeftToItsOwner) {
    // A port on the stack, as a view's drawing lends it: were it taken into a
    // reference of the drawable's, the drawing would end by freeing it.
    RecordingPort port;
    Box box;
    EXPECT_TRUE(box.Draw(&port));
    EXPECT_TRUE(box.Draw(&port));
    EXPECT_EQ(box.drawn, 2);
}

TEST(Drawable, BeginHandsTheAttributesToThePortAndGrowsTheDrawRect) {
    RecordingPort port;
    Box box;
    box.GIFill::SetColor(GRGB(255, 1, 2, 3));
    box.GILine::SetWidth(2);
    box.GIText::SetSize(21);
    ASSERT_TRUE(box.DrawInPort(&port));
    EXPECT_EQ(box.drawn, 1);
    EXPECT_EQ(port.GetFillColor(), GRGB(255, 1, 2, 3));
    EXPECT_EQ(port.GetLineWidth(), 2.0f);
    EXPECT_EQ(port.GetTextSize(), 21.0f);
    EXPECT_EQ(box.GetDrawRect(), RectF(9, 19, 32, 62));
    EXPECT_EQ(box.GetCurrentPort(), nullptr);
    EXPECT_EQ(port.Positions(), RectPixels(1, 2, 3, 2));
}

TEST(Drawable, TheLineModeDecidesWhetherDrawingBegins) {
    RecordingPort port;
    Box box;
    box.GIFill::SetColor(GRGB(255, 1, 2, 3));
    box.GIFill::SetModeType(kModeUnused18);
    box.GILine::SetWidth(0);
    EXPECT_FALSE(box.DrawInPort(&port));
    box.GILine::SetWidth(1);
    EXPECT_TRUE(box.DrawInPort(&port));
    box.GILine::SetModeType(kModeUserColor);
    EXPECT_FALSE(box.DrawInPort(&port));
    EXPECT_EQ(box.drawn, 1);
}

TEST(Drawable, FillPixelScalesAlphaOrTakesCoverage) {
    RecordingPort port;
    Box box;
    box.GIFill::SetColor(GRGB(100, 9, 9, 9));
    struct Pixel : Box {
        bool DrawContents(GDrawablePort*) override {
            FillPixel(0, 0, 128);
            return true;
        }
    } pixel;
    pixel.GIFill::SetColor(GRGB(100, 9, 9, 9));
    ASSERT_TRUE(pixel.DrawInPort(&port));
    EXPECT_EQ(port.pixels.at(0).colour, GRGB((101 * 128) >> 8, 9, 9, 9));
    GRP<GGradient> g(new GGradient(GRGB(255, 50, 60, 70), GRGB(255, 50, 60, 70), kGradientHorizontal, 0));
    pixel.GIFill::SetGradient(g);
    ASSERT_TRUE(pixel.DrawInPort(&port));
    EXPECT_EQ(port.pixels.at(1).colour, GRGB(128, 50, 60, 70));
}

TEST(Drawable, ContainsIsHalfOpen) {
    Box box;
    EXPECT_TRUE(box.Contains({10, 20}));
    EXPECT_TRUE(box.Contains({29.9f, 59.9f}));
    EXPECT_FALSE(box.Contains({30, 40}));
    EXPECT_FALSE(box.Contains({15, 60}));
}

TEST(Drawable, TransformMovesTheDeviceBoundsOnly) {
    Box box;
    GMatrix3 quarter;
    quarter.SetRotation(static_cast<float>(M_PI / 2), {0, 0});
    box.Transform(quarter, false);
    EXPECT_EQ(box.GetBounds(), RectF(10, 20, 30, 60));
    const RectF device = box.GetDeviceBounds();
    // (x, y) turns to (-y, x): the box spans x -60..-20 and y 10..30.
    EXPECT_NEAR(device.left, -60, 1e-4);
    EXPECT_NEAR(device.right, -20, 1e-4);
    EXPECT_NEAR(device.top, 10, 1e-4);
    EXPECT_NEAR(device.bottom, 30, 1e-4);
    RectF clip(-100, 0, 0, 100);
    EXPECT_TRUE(box.ClipToDeviceBounds(clip));
    EXPECT_NEAR(clip.left, -60, 1e-4);
    box.ResetTransform(true);
    EXPECT_EQ(box.GetDeviceBounds(), RectF(10, 20, 30, 60));
    EXPECT_EQ(box.GetInverse(), GMatrix3());
}

TEST(Drawable, MovesGoThroughDoSetPosition) {
    Box box;
    box.MoveBy(5, -5);
    EXPECT_EQ(box.GetPosition(), PointF(15, 15));
    box.MoveBy(PointF(5, -5));
    EXPECT_EQ(box.GetPosition(), PointF(20, 10));
    box.SetPosition(0, 0);
    EXPECT_EQ(box.GetBounds(), RectF(0, 0, 20, 40));
    RectF clip(-5, -5, 10, 10);
    EXPECT_TRUE(box.ClipToBounds(clip));
    EXPECT_EQ(clip, RectF(0, 0, 10, 10));
}

TEST(Drawable, AttributeSettersKeepTheName) {
    Box box;
    box.SetName("knob");
    GAttribute a;
    a.GILine::SetWidth(7);
    a.SetName("other");
    box.SetAttributes(a);
    EXPECT_EQ(box.GetLineWidth(), 7.0f);
    EXPECT_EQ(box.GetName(), "knob");
    box.ResetAttributes();
    EXPECT_EQ(box.GetLineWidth(), gDefaultLine.GetLineWidth());
    box.SetMarked(true);
    box.SetDefaultAttributes();
    EXPECT_EQ(box.GetFlags(), GDrawable::kBoundsDirty);
}

TEST(Drawable, CopiesStartWithEmptyBoundsButAssignmentCopiesThem) {
    Box box;
    box.UpdateBounds();
    GDrawable copy(box);
    EXPECT_EQ(copy.GetFlags(), box.GetFlags());
    EXPECT_EQ(copy.GetBounds(), GDrawable::kEmptyBounds);
    GDrawable assigned;
    assigned = box;
    EXPECT_EQ(assigned.GetBounds(), RectF(10, 20, 30, 60));
}

TEST(Drawable, ListDrawsItsChildrenInOrder) {
    RecordingPort port;
    Box a, b;
    GDrawableList list;
    list.Add(&a);
    list.Add(&b);
    list.GIFill::SetNoFill();
    ASSERT_TRUE(list.DrawInPort(&port));
    EXPECT_EQ(a.drawn, 1);
    EXPECT_EQ(b.drawn, 1);
    EXPECT_EQ(list.GetBounds(), RectF(0, 0, 0, 0));
}

std::vector<uint8_t> Written(const GDrawable& d) {
    std::vector<uint8_t> room(1024);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    out << d;
    room.resize(out.GetPosition());
    return room;
}

TEST(DrawableStream, RoundTripsAndRejectsOtherVersions) {
    Box box;
    box.GILine::SetColor(GRGB(1, 2, 3, 4));
    box.SetName("fader");
    box.SetMarked(true);
    GMatrix3 shift;
    shift.Translate(3, 4);
    box.Transform(shift, true);
    const std::vector<uint8_t> bytes = Written(box);
    GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kBigEndian);
    GDrawable back;
    in >> back;
    EXPECT_EQ(in.GetPosition(), bytes.size());
    EXPECT_EQ(back.GetLineColor(), GRGB(1, 2, 3, 4));
    EXPECT_EQ(back.GetName(), "fader");
    EXPECT_TRUE(back.IsMarked());
    EXPECT_EQ(back.GetTransform(), box.GetTransform());
    EXPECT_EQ(back.GetDeviceBounds(), RectF(13, 24, 33, 64));

    // The version word follows the four attribute records and the tag.
    std::vector<uint8_t> damaged = bytes;
    GMemoryStream probe(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kBigEndian);
    GAttribute skip;
    probe >> skip;
    const uint32_t at = probe.GetPosition() + 4;
    damaged[at + 3] = 2;
    GMemoryStream bad(static_cast<const void*>(damaged.data()), static_cast<uint32_t>(damaged.size()), kBigEndian);
    GDrawable other;
    EXPECT_THROW(bad >> other, GSystemException);
}

TEST(ImageLayer, BoundsUniteTheRectangles) {
    GImageLayer layer;
    EXPECT_EQ(layer.GetBounds(), RectF(0, 0, 0, 0));
    GImageInfo a, b;
    a.rect = {0, 0, 10, 10};
    b.rect = {5, 5, 20, 30};
    layer.Infos().push_back(a);
    layer.Infos().push_back(b);
    layer.MarkBoundsDirty();
    EXPECT_EQ(layer.GetBounds(), RectF(0, 0, 20, 30));
}

TEST(ImageLayer, InfoRecordsWithAndWithoutAnImage) {
    GRP<GImage> image = GImage::CreateBlank(3, 2, kPixelFormatARGB);
    image->Fill(GRGB(255, 9, 8, 7), kChannelsAll);
    GImageLayer layer;
    layer.Infos().push_back(GImageInfo(image));
    GImageInfo empty;
    empty.rect = {1, 2, 3, 4};
    empty.mode = GMode(9, 7, 100);
    layer.Infos().push_back(empty);

    std::vector<uint8_t> room(4096);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kLittleEndian);
    out << layer;
    GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), kLittleEndian);
    GImageLayer back;
    back.Infos().push_back(GImageInfo());
    in >> back;
    ASSERT_EQ(back.Infos().size(), 2u);
    const GImageInfo& first = back.Infos().front();
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.rect, GGeoRect<long>(0, 0, 3, 2));
    GRGB pixel;
    ASSERT_TRUE(first.image->GetPixel(2, 1, pixel));
    EXPECT_EQ(pixel, GRGB(255, 9, 8, 7));
    const GImageInfo& second = back.Infos().back();
    EXPECT_FALSE(second.image);
    EXPECT_EQ(second.rect, GGeoRect<long>(1, 2, 3, 4));
    EXPECT_EQ(second.mode.mode, 9u);
    EXPECT_EQ(second.mode.opacity, 100);
    EXPECT_EQ(back.GetBounds(), RectF(0, 0, 3, 4));
}

TEST(ImageLayer, InfoRecordWithAnotherImageByteHasNoImage) {
    std::vector<uint8_t> room(256);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    GImageInfo info;
    info.rect = {1, 1, 2, 2};
    out << info;
    const uint32_t length = out.GetPosition();
    room[length - 1] = 7;
    GMemoryStream in(static_cast<const void*>(room.data()), length, kBigEndian);
    GImageInfo back(GImage::CreateBlank(1, 1, kPixelFormatARGB));
    in >> back;
    EXPECT_FALSE(back.image);
    EXPECT_EQ(back.rect, GGeoRect<long>(1, 1, 2, 2));
}

// An image whose pixels could not follow in the stream is refused before it
// is read.
TEST(ImageLayer, InfoWithAnImpossibleImageThrows) {
    std::vector<uint8_t> room(1024);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    GImageInfo info(GImage::CreateBlank(1, 1, kPixelFormatARGB));
    out << info;
    const uint32_t length = out.GetPosition();
    // Width and height sit 64 bytes into the image's own part, which follows
    // its drawable record, after the info's tag, version, rectangle, mode
    // record and image byte.
    std::vector<uint8_t> scratch(1024);
    GMemoryStream drawable(scratch.data(), static_cast<uint32_t>(scratch.size()), kBigEndian);
    drawable << static_cast<const GDrawable&>(*info.image);
    const size_t width = 4 + 4 + 16 + 16 + 1 + drawable.GetPosition() + 64;
    for (size_t i : {width, width + 4}) {
        room[i] = 0x7F;
        room[i + 1] = 0xFF;
    }
    GMemoryStream in(static_cast<const void*>(room.data()), length, kBigEndian);
    GImageInfo back;
    EXPECT_THROW(in >> back, GSystemException);
    EXPECT_FALSE(back.image);
}

TEST(ImageLayer, ImpossibleCountsThrow) {
    GImageLayer layer;
    std::vector<uint8_t> room(1024);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    out << layer;
    const uint32_t length = out.GetPosition();
    room[length - 4] = 0x10;  // count 0x10000000 with nothing after it
    GMemoryStream in(static_cast<const void*>(room.data()), length, kBigEndian);
    GImageLayer back;
    EXPECT_THROW(in >> back, GSystemException);
    EXPECT_TRUE(back.Infos().empty());
}

}  // namespace
