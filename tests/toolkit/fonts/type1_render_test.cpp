// A short string in a free Type 1 font (fonts-urw-base35), loaded through a
// font resource record and drawn into an image at a large and at a small
// size, compared pixel for pixel with a picture kept beside the test.
//
// data/type1_text.png was written once from this test's own output (the
// picture it leaves in the build folder as type1_text_actual.png) after
// that output had been inspected by eye: both lines read correctly, the
// glyphs sit on one baseline, the spacing is even and the small line is
// smoothed. Any change that moves a pixel shows up here; when a change is
// meant, inspect the new picture by eye before replacing the file.

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/toolkit/fonts/type1_fixtures.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/fonts/type1_font.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/image.h"
#include "tests/toolkit/golden_png.h"

namespace {

using namespace type1_fixtures;
constexpr long kWidth = 240, kHeight = 64;

using golden_png::ReadPng;
using golden_png::ToRGBA;
using golden_png::WritePng;

TEST(Type1Render, TextMatchesTheKeptPicture) {
    if (!std::filesystem::exists(FontFile())) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    const std::vector<uint8_t> program = ReadFile(Fixtures().path / "font.pfb");
    ASSERT_FALSE(program.empty()) << "the fixtures need python3";
    GFont::ShutdownFonts();
    ASSERT_TRUE(GFont::InitFonts());
    GResFormatFontTYPE_1 record("sans", 0, static_cast<uint32_t>(program.size()), program.data());
    long id = 0;
    ASSERT_TRUE(GFont::LoadFromResource(record, id));
    EXPECT_EQ(id, 1);

    GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(GRGB(255, 255, 255, 255));
    port->GIText::SetFont(id);
    port->GIText::SetAlignment(kAlignTopLeft);
    port->GIText::SetColor(GRGB(255, 20, 30, 120));
    port->GIText::SetSize(28);
    port->DrawText({4, 2, 236, 40}, {0, 0}, "Senvola -0.5 dB");
    port->GIText::SetColor(GRGB(255, 0, 0, 0));
    port->GIText::SetSize(12);
    port->DrawText({4, 40, 236, 60}, {0, 0}, "Track 12 (Index 3) & fades?");
    GFont::ShutdownFonts();

    const std::vector<uint8_t> actual = ToRGBA(*image);
    WritePng(std::string(SENVOLA_BINARY_DIR) + "/type1_text_actual.png", actual, kWidth, kHeight);
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/fonts/data/type1_text.png", expected,
                        width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    long differing = 0, first = -1;
    for (size_t i = 0; i < actual.size(); i += 4) {
        if (std::equal(actual.begin() + i, actual.begin() + i + 4, expected.begin() + i)) continue;
        if (first < 0) first = static_cast<long>(i / 4);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at x " << first % kWidth << ", y " << first / kWidth;
}

}  // namespace
