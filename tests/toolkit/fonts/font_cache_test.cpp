// The font cache: identifiers, finding fonts again, system fonts, the
// start-up fonts and the walk of the font folders behind them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/carbon/font_manager.h"
#include "tests/toolkit/drawing/recording_port.h"
#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/fonts/system_font.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/stream.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> BitmapRecord() {
    GFontBitmap font;
    GFontBitmap::Size size;
    size.glyphs['A'] = {1, 5, 1, {0, 0, 5, 9}};
    size.strip = GImage::CreateMask(5, 9, kPixelFormatGray);
    font.Sizes()[9] = size;
    std::vector<uint8_t> bytes(1 << 14);
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    font.Write(out);
    bytes.resize(out.GetPosition());
    return bytes;
}

class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        // A font folder of our own: one family "TestSans".
        folder = fs::temp_directory_path() / ("toolkit-fonts-" + std::to_string(::getpid()));
        fs::create_directories(folder / "type1");
        std::ofstream(folder / "type1" / "TestSans.pfb") << "x";
        platform::carbon::setFontFoldersForTesting({folder});
        bytes = BitmapRecord();
    }
    void TearDown() override {
        GFont::ShutdownFonts();
        platform::carbon::setFontFoldersForTesting({});
        fs::remove_all(folder);
    }
    fs::path folder;
    std::vector<uint8_t> bytes;
};

TEST_F(FontCache, IdentifiersCountUpForResourcesAndDownForSystemFonts) {
    GResFormatFontBitmap record("small", 0, static_cast<uint32_t>(bytes.size()), bytes.data());
    long id = 0;
    GRP<GFont> first = GFont::LoadFromResource(record, id);
    ASSERT_TRUE(first);
    EXPECT_EQ(id, 1);
    // The same name again: the same font, not read again.
    GResFormatFontBitmap again("small", 0, 3, "bad");
    long second = 0;
    EXPECT_EQ(GFont::LoadFromResource(again, second).Get(), first.Get());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(GFontCache::Instance()->Find("small").Get(), first.Get());
    EXPECT_FALSE(GFont::FindById(0));

    TGFont nine(9, "TestSans");
    long a = 0, b = 0;
    ASSERT_TRUE(GFont::FindOrCreateSystemFont(nine, a));
    ASSERT_TRUE(GFont::FindOrCreateSystemFont(nine, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -2);  // a new font: the first kept text size 0, not 9
    EXPECT_EQ(GFont::FindById(-1)->GetOSHandle(), 1);
    // Size 0 finds the lowest identifier with text size 0, of any kind.
    long zero = 0;
    ASSERT_TRUE(GFont::FindOrCreateSystemFont(TGFont(0, "whatever"), zero));
    EXPECT_EQ(zero, -2);
    // An unknown name makes nothing.
    long unknown = 5;
    EXPECT_FALSE(GFont::FindOrCreateSystemFont(TGFont(10, "NoSuchFont"), unknown));
    EXPECT_EQ(unknown, 0);
    long next = 0;
    ASSERT_TRUE(GFont::FindOrCreateSystemFont(TGFont(11, ""), next));
    EXPECT_EQ(next, -3);
}

TEST_F(FontCache, SystemFontsResolveNamesAndLeaveTextToThePort) {
    // An empty name is the system font, found without a family of its own.
    GRP<GFont> system(GSystemFont::Create(TGFont(9, "")));
    ASSERT_TRUE(system);
    auto* platformPart = static_cast<GSystemFont*>(system.Get());
    EXPECT_EQ(platformPart->GetHandle(), 0);
    GRP<GFont> named(GSystemFont::Create(TGFont(9, "testsans")));
    ASSERT_TRUE(named);
    EXPECT_EQ(static_cast<GSystemFont*>(named.Get())->GetDescription().words[2], 1);
    EXPECT_EQ(platform::carbon::fontFile(1), folder / "type1" / "TestSans.pfb");

    ASSERT_TRUE(GFont::InitFonts());
    long id = 0;
    ASSERT_TRUE(GFont::FindOrCreateSystemFont(TGFont(9, "TestSans"), id));
    GGeoPoint<float> extent;
    EXPECT_FALSE(GFont::FindById(id)->GetTextExtend("A", extent, 0));
    RecordingPort port;
    port.GIText::SetFont(id);
    port.DrawText({0, 0, 50, 20}, {0, 0}, "A");  // cannot be measured: nothing
    EXPECT_TRUE(port.systemText.empty());
    port.DrawText({0, 0, 50, 20}, {30, 10}, "A");  // measured by the caller
    ASSERT_EQ(port.systemText.size(), 1u);
    EXPECT_EQ(port.systemText[0].text, "A");
}

TEST_F(FontCache, StartUpRegistersTheSystemFontThriceAndTheResourceFonts) {
    // The toolkit's resource look-up knows the bitmap font "arial" only.
    static GResFormatFontBitmap* arial = nullptr;
    GResFormatFontBitmap record("arial", 0, static_cast<uint32_t>(bytes.size()), bytes.data());
    arial = &record;
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    GInitInfo info(nullptr, "FontTest", "");
    info.SetLookupFunction([](const char* name, const GResFormat** out) {
        if (std::string(name) != "arial") return false;
        *out = arial;
        return true;
    });
    ASSERT_TRUE(GMain::Instance()->Start(info));
    GStartupFonts fonts;
    ASSERT_TRUE(GRegisterStartupFonts(fonts));
    EXPECT_EQ(fonts.system[0], -1);
    EXPECT_EQ(fonts.system[1], -2);
    EXPECT_EQ(fonts.system[2], -3);
    EXPECT_EQ(fonts.bitmap, 1);
    EXPECT_EQ(fonts.type1, 0);  // no such resource here
    EXPECT_EQ(gDefaultText.GetTextFont(), 1);
    GMain::Instance()->Stop();
    arial = nullptr;  // the record goes with this test; the look-up stays installed
}

// Walking the font folders is the slow part of starting the fonts: one walk
// serves every start after it, and only a name not found walks them again.
TEST_F(FontCache, FontFoldersAreWalkedOnceUntilANameIsNotFound) {
    std::ofstream(folder / "type1" / "NimbusSans-Regular.t1") << "x";
    // The start-up system fonts' family after a fresh start of the fonts.
    auto startUpFamily = [] {
        GFont::ShutdownFonts();
        GStartupFonts fonts;
        EXPECT_TRUE(GRegisterStartupFonts(fonts));
        for (long id : fonts.system) EXPECT_TRUE(GFont::FindById(id)) << id;
        return GFont::FindById(fonts.system[2])->GetOSHandle();
    };
    EXPECT_EQ(startUpFamily(), 1);  // NimbusSans-Regular before TestSans

    // A font arrives that sorts first: a new walk would number the system
    // family 2. Restarts keep what the first walk found.
    std::ofstream(folder / "type1" / "Aardvark.pfb") << "x";
    EXPECT_EQ(startUpFamily(), 1);
    EXPECT_EQ(startUpFamily(), 1);
    EXPECT_EQ(platform::carbon::fontNumber("TestSans"), 2);
    EXPECT_EQ(platform::carbon::fontFile(1), folder / "type1" / "NimbusSans-Regular.t1");

    // Asked for by name, the new font is found by a new walk, whose numbers
    // every look-up then uses.
    EXPECT_EQ(platform::carbon::fontNumber("aardvark"), 1);
    EXPECT_EQ(startUpFamily(), 2);
    EXPECT_EQ(platform::carbon::fontFile(3), folder / "type1" / "TestSans.pfb");
    EXPECT_EQ(platform::carbon::fontNumber("NoSuchFont"), 0);
}

}  // namespace
