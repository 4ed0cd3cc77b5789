#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/drawing/attributes.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

namespace {

constexpr GRGB kOpaqueRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 200, 0);

TEST(Attributes, ConstructorDefaults) {
    const GAttribute a;
    EXPECT_EQ(a.GetLineColor(), kOpaqueRed);
    EXPECT_EQ(a.GetLineStyle(), 272);
    EXPECT_EQ(a.GetLineWidth(), 0.0f);
    EXPECT_FALSE(a.GetLineGradient());
    EXPECT_EQ(a.GetLineMode().mode, 2u);
    EXPECT_EQ(a.GetLineMode().opacity, 255);
    EXPECT_EQ(a.GetLineMode().channels, 15);
    EXPECT_EQ(a.GetFillColor(), kOpaqueRed);
    EXPECT_TRUE(a.IsFillOn());
    EXPECT_FALSE(a.GetFillGradient());
    EXPECT_EQ(a.GetTextColor(), kOpaqueRed);
    EXPECT_EQ(a.GetTextSecondColor(), GRGB(0, 255, 0, 0));
    EXPECT_EQ(a.GetTextFont(), 0);
    EXPECT_EQ(a.GetTextAlignment(), 5);
    EXPECT_EQ(a.GetTextSize(), 0.0f);
    EXPECT_EQ(a.GetName(), "");
}

TEST(Attributes, StartupDefaults) {
    const GILine line = gDefaultLine;
    const GIFill fill = gDefaultFill;
    const GIText text = gDefaultText;
    GSetStartupDrawingDefaults(42);
    EXPECT_EQ(gDefaultLine.GetLineColor(), kOpaqueRed);
    EXPECT_EQ(gDefaultLine.GetLineStyle(), 0);
    EXPECT_EQ(gDefaultLine.GetLineWidth(), 1.0f);
    EXPECT_FALSE(gDefaultFill.IsFillOn());
    EXPECT_EQ(gDefaultFill.GetFillColor(), kOpaqueRed);
    EXPECT_EQ(gDefaultText.GetTextColor(), GRGB(255, 0, 0, 0));
    EXPECT_EQ(gDefaultText.GetTextSecondColor(), GRGB(0, 0, 0, 0));
    EXPECT_EQ(gDefaultText.GetTextFont(), 42);
    EXPECT_EQ(gDefaultText.GetTextAlignment(), 5);
    EXPECT_EQ(gDefaultText.GetTextSize(), 11.0f);
    gDefaultLine = line;
    gDefaultFill = fill;
    gDefaultText = text;
}

TEST(Attributes, TextAlignmentPlacesTheOrigin) {
    const GGeoRect<float> rect(10, 20, 110, 60);
    const GGeoPoint<float> extent(30, 10);
    struct Case {
        long code;
        float x, y;
    };
    const Case cases[] = {
        {0, 10, 20},  {1, 45, 20}, {2, 80, 20}, {3, 80, 35},  {4, 45, 35},  {5, 10, 35},
        {6, 10, 50},  {7, 45, 50}, {8, 80, 50}, {9, 10, 20}, {-1, 10, 20}, {1000, 10, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(GAlignText(c.code, rect, extent), GGeoPoint<float>(c.x, c.y)) << c.code;
}

TEST(Attributes, FillTurnsOnWithColourOrGradient) {
    GIFill fill;
    fill.SetNoFill();
    fill.SetGradient(GRP<GGradient>());
    EXPECT_TRUE(fill.IsFillOn());
    GRP<GGradient> g = GGradient::Create();
    fill.SetGradient(g);
    fill.SetColor(kGreen);
    fill.SetNoFill();
    EXPECT_FALSE(fill.IsFillOn());
    EXPECT_EQ(fill.GetFillColor(), kGreen);
    EXPECT_EQ(fill.GetFillGradient().Get(), g.Get());
    fill.SetColor(kOpaqueRed);
    EXPECT_TRUE(fill.IsFillOn());
}

TEST(Attributes, ModeSettersChangeOneField) {
    GAttribute a;
    a.GILine::SetModeType(8);
    a.GILine::SetOpacity(100);
    a.GIFill::SetChannels(7);
    EXPECT_EQ(a.GetLineMode().mode, 8u);
    EXPECT_EQ(a.GetLineMode().opacity, 100);
    EXPECT_EQ(a.GetLineMode().channels, 15);
    EXPECT_EQ(a.GetFillMode().channels, 7);
    EXPECT_EQ(a.GetFillMode().mode, 2u);
}

TEST(Attributes, CopiesShareGradientsByReference) {
    GRP<GGradient> g = GGradient::Create();
    GAttribute a;
    a.GILine::SetGradient(g);
    EXPECT_EQ(g->GetRefCount(), 2);
    {
        GAttribute copy(a);
        EXPECT_EQ(g->GetRefCount(), 3);
        EXPECT_EQ(copy.GetLineGradient().Get(), g.Get());
        GAttribute assigned;
        assigned = a;
        EXPECT_EQ(g->GetRefCount(), 4);
    }
    EXPECT_EQ(g->GetRefCount(), 2);
    const GAttribute& self = a;
    a = self;
    a.Assign(a);
    EXPECT_EQ(g->GetRefCount(), 2);
    EXPECT_EQ(a.GetLineGradient().Get(), g.Get());
    a.GILine::SetGradient(GRP<GGradient>());
    EXPECT_EQ(g->GetRefCount(), 1);
}

TEST(Attributes, PartAssignCopiesOnlyThatPart) {
    GAttribute source;
    source.GILine::SetColor(kGreen);
    source.GILine::SetWidth(3);
    source.GIText::SetSize(14);
    source.SetName("knob");
    GAttribute target;
    target.GILine::Assign(source);
    EXPECT_EQ(target.GetLineColor(), kGreen);
    EXPECT_EQ(target.GetLineWidth(), 3.0f);
    EXPECT_EQ(target.GetTextSize(), 0.0f);
    EXPECT_EQ(target.GetName(), "");
    target.Assign(source);
    EXPECT_EQ(target.GetTextSize(), 14.0f);
    EXPECT_EQ(target.GetName(), "knob");
}

// Big-endian bytes written out by hand.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u32(uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
        return *this;
    }
    Bytes& f32(float f) {
        uint32_t x;
        std::memcpy(&x, &f, 4);
        return u32(x);
    }
    Bytes& raw(std::initializer_list<uint8_t> b) {
        v.insert(v.end(), b);
        return *this;
    }
};

std::vector<uint8_t> Written(const GILine& line) {
    std::vector<uint8_t> room(256);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    out << line;
    room.resize(out.GetPosition());
    return room;
}

TEST(AttributeStream, LineRecordLayout) {
    GILine line;
    line.SetColor(GRGB(0x80, 1, 2, 3));
    line.SetStyle(5);
    line.SetMode(GMode(9, 7, 200));
    line.SetWidth(2.5f);
    Bytes expected;
    expected.u32(0x414C494E).u32(2).raw({1, 2, 3, 0x80}).u32(5);
    expected.u32(0x434F4D50).u32(2).u32(9).raw({0, 0, 200, 7}).f32(2.5f);
    EXPECT_EQ(Written(line), expected.v);
}

TEST(AttributeStream, DefaultLineRecordLayout) {
    Bytes expected;
    expected.u32(0x414C494E).u32(2).raw({255, 0, 0, 255}).u32(272);
    expected.u32(0x434F4D50).u32(2).u32(2).raw({0, 0, 255, 15}).f32(GILine().GetLineWidth());
    EXPECT_EQ(Written(GILine()), expected.v);
}

// The view header is "view" and 1; its reader takes any two words, so that
// a view record of another version (or a damaged tag) is stepped over.
TEST(AttributeStream, ViewHeaderIsWrittenWithVersionOneAndReadUnchecked) {
    std::vector<uint8_t> room(16);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    GWriteViewHeader(out);
    room.resize(out.GetPosition());
    EXPECT_EQ(room, Bytes().u32(0x76696577).u32(1).v);
    const Bytes cases[] = {Bytes().u32(0x76696577).u32(1).u32(7), Bytes().u32(0x76696577).u32(9).u32(7),
                           Bytes().u32(0x414C494E).u32(2).u32(7)};
    for (const Bytes& header : cases) {
        GMemoryStream in(static_cast<const void*>(header.v.data()), static_cast<uint32_t>(header.v.size()),
                         kBigEndian);
        EXPECT_NO_THROW(GReadViewHeader(in));
        EXPECT_EQ(in.GetPosition(), 8u);
    }
}

TEST(AttributeStream, AttributeRoundTrips) {
    GAttribute a;
    a.GILine::SetColor(kGreen);
    a.GILine::SetMode(GMode(8, 7, 99));
    a.GILine::SetWidth(1.5f);
    a.GIFill::SetColor(GRGB(10, 20, 30, 40));
    a.GIFill::SetNoFill();
    a.GIText::SetSecondColor(kGreen);
    a.GIText::SetFont(-3);
    a.GIText::SetAlignment(8);
    a.GIText::SetSize(9.5f);
    a.SetName("meter");
    std::vector<uint8_t> room(512);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kLittleEndian);
    out << a;
    GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), kLittleEndian);
    GAttribute b;
    in >> b;
    EXPECT_EQ(in.GetPosition(), out.GetPosition());
    EXPECT_EQ(b.GetLineColor(), kGreen);
    EXPECT_EQ(b.GetLineMode().mode, 8u);
    EXPECT_EQ(b.GetLineMode().channels, 7);
    EXPECT_EQ(b.GetLineMode().opacity, 99);
    EXPECT_EQ(b.GetLineWidth(), 1.5f);
    EXPECT_EQ(b.GetFillColor(), GRGB(10, 20, 30, 40));
    EXPECT_FALSE(b.IsFillOn());
    EXPECT_EQ(b.GetTextSecondColor(), kGreen);
    EXPECT_EQ(b.GetTextFont(), -3);
    EXPECT_EQ(b.GetTextAlignment(), 8);
    EXPECT_EQ(b.GetTextSize(), 9.5f);
    EXPECT_EQ(b.GetName(), "meter");
}

TEST(AttributeStream, VersionOneCarriesAWordToDrop) {
    Bytes record;
    record.u32(0x4146494C).u32(1).u32(0xDEADBEEF).raw({9, 8, 7, 6}).u32(0);
    record.u32(0x434F4D50).u32(2).u32(11).raw({0, 0, 50, 15});
    GMemoryStream in(static_cast<const void*>(record.v.data()), static_cast<uint32_t>(record.v.size()), kBigEndian);
    GIFill fill;
    in >> fill;
    EXPECT_EQ(fill.GetFillColor(), GRGB(6, 9, 8, 7));
    EXPECT_FALSE(fill.IsFillOn());
    EXPECT_EQ(fill.GetFillMode().mode, 11u);
    EXPECT_EQ(fill.GetFillMode().opacity, 50);
}

TEST(AttributeStream, ModeReadClearsTheCallback) {
    GMode original(3, 15, 255);
    std::vector<uint8_t> room(64);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kBigEndian);
    out << original;
    GMode read;
    int user = 0;
    read.callback = [](void*, GModeCallbackRecord*) {};
    read.userData = &user;
    GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), kBigEndian);
    in >> read;
    EXPECT_EQ(read.mode, 3u);
    EXPECT_EQ(read.callback, nullptr);
    EXPECT_EQ(read.userData, nullptr);
}

// Damaged records throw and leave the object as it was.
TEST(AttributeStream, WrongTagsAndVersionsThrow) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"line tag", Bytes().u32(0x414C494F).u32(2)});
    cases.push_back({"line version 3", Bytes().u32(0x414C494E).u32(3)});
    cases.push_back({"mode version 1", Bytes().u32(0x414C494E).u32(2).raw({1, 2, 3, 4}).u32(0).u32(0x434F4D50).u32(1)});
    cases.push_back({"short line", Bytes().u32(0x414C494E).u32(2).raw({1, 2})});
    for (const Case& c : cases) {
        GILine line;
        line.SetWidth(4);
        GMemoryStream in(static_cast<const void*>(c.bytes.v.data()), static_cast<uint32_t>(c.bytes.v.size()),
                         kBigEndian);
        EXPECT_THROW(in >> line, std::exception) << c.what;
        EXPECT_EQ(line.GetLineWidth(), 4.0f) << c.what;
        EXPECT_EQ(line.GetLineColor(), kOpaqueRed) << c.what;
    }
    Bytes name;
    name.u32(0x414E414D).u32(2).u32(0);
    GMemoryStream in(static_cast<const void*>(name.v.data()), static_cast<uint32_t>(name.v.size()), kBigEndian);
    GIName n;
    n.SetName("kept");
    EXPECT_THROW(in >> n, GSystemException);
    EXPECT_EQ(n.GetName(), "kept");
}

}  // namespace
