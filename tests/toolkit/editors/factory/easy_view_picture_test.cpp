// The easy view's page drawn by the first update pass after it is shown,
// with pictures of varied pixels and real fonts: byte for byte the picture
// that later passes give, through update images over parts of it and
// through a redraw of the whole tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Rect = GView::Rect;

struct Picture {
    const char* name;
    long width, height;
};
constexpr Picture kPictures[] = {
    {"fx_back_easyview", 400, 300},  {"fx_frame_easy_top", 380, 5},     {"fx_frame_easy_mid", 380, 49},
    {"fx_frame_easy_bottom", 380, 5}, {"fx_back_easyview_horiz", 120, 8}, {"fx_back_easyview_edit", 66, 16},
    {"fx_back_easyview_menu", 148, 25}, {"fx_thumb_01_00", 23, 23},      {"fx_button_01", 16, 16},
};

// Opaque pixels that differ from their neighbours, so that a piece drawn
// out of place or twice over a blend shows.
void CachePictures() {
    for (const Picture& picture : kPictures) {
        GRP<GImage> image = CacheImage(picture.name, picture.width, picture.height);
        uint8_t* data = image->GetData();
        for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + picture.width) | 0x3;
        for (int32_t i = 0; i < image->GetBufferLength(); i += 4) data[i] = 255;
    }
}

std::vector<uint8_t> ScreenBytes(GBaseView& root) {
    const GRP<GImage> screen = root.GetScreenImage();
    if (!screen) return {};
    const uint8_t* data = screen->GetData();
    return std::vector<uint8_t>(data, data + screen->GetBufferLength());
}

class EasyViewPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        GRegisterStartupFonts(fonts);
        CachePictures();
        ASSERT_EQ(shell_.Init(), 0);
        ASSERT_EQ(shell_.BuildWith([](CFactoryTestShell& shell, GView*) {
                      GMacroViewCreate factory(&shell);
                      factory.SetParent(shell.CreateBackground("fx_back_easyview", 1, 0, 0));
                      factory.CreateFrame(0);
                      factory.CreateSliderRow(20, kGain, 10, 15, "-12 dB", "+12 dB", false);
                      factory.CreateMenuRow(28, kShape, 10, 64);
                      factory.CreateButtonRow(30, kChoice, 10, 113);
                  }),
                  1);
        root_ = shell_.GetRootView();
        ASSERT_NE(root_, nullptr);
    }
    void TearDown() override {
        shell_.CloseEditor();
        GFont::ShutdownFonts();
        StopToolkit(home_);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-easy-picture-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    GBaseView* root_ = nullptr;
};

TEST_F(EasyViewPictureTest, TheFirstUpdateDrawsThePictureLaterUpdatesKeep) {
    root_->Open(true, true, true);
    root_->RunUpdate();
    EXPECT_EQ(root_->GetLastUpdateRects(), (std::vector<Rect>{Rect(0, 0, 400, 300)}))
        << "the first pass reports the page it drew";
    const std::vector<uint8_t> first = ScreenBytes(*root_);
    ASSERT_EQ(first.size(), size_t(400 * 300 * 4));
    // The background's pixel in a corner no control covers, as cached.
    const uint8_t* corner = root_->GetScreenImage()->GetPtr(1, 1);
    const uint8_t* back = GImage::Create("fx_back_easyview")->GetPtr(1, 1);
    EXPECT_EQ(std::memcmp(corner, back, 4), 0) << "the page is drawn, not left blank";

    // Parts redrawn through update images: a slider row, the menu and a
    // strip through every row, each cutting across controls and texts.
    for (const Rect& area : {Rect(30, 20, 260, 60), Rect(100, 70, 250, 100), Rect(50, 0, 90, 300)}) {
        root_->InvalidateRect(area);
        root_->RunUpdate();
        ASSERT_FALSE(root_->GetLastUpdateRects().empty());
        EXPECT_TRUE(ScreenBytes(*root_) == first) << "after redrawing " << area.left << ", " << area.top;
    }
    ASSERT_TRUE(root_->RedrawAll());
    EXPECT_TRUE(ScreenBytes(*root_) == first) << "after redrawing the whole tree";
}

}  // namespace
