// The tap graphs find every picture they load in the bundles the build
// makes: the four editing cursors, the overview's arrows, and each kind's
// head marker, thumb and column, the marker and the thumb with a look for
// each state of a tap. The cursors' pictures lie where their hot spots say.

#include <QImage>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/delay/multitap/editor/tap_graph_builder.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/tools/overview_tool.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "plugins_delay_gui_tests";

class TapGraphImagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(editor_test::StartToolkit(home_)); }
    void TearDown() override {
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    fs::path home_ = fs::temp_directory_path() / ("tap-graph-images-" + std::to_string(::getpid()));
};

TEST_F(TapGraphImagesTest, EveryKindLoadsItsCursorsAndTapPictures) {
    CRecordingHost host;
    CRecordingRoot root{800, 600};
    root.AttachToHost(&host);
    GRP<ZUZToGrid> grid;
    const multitap::TTapGraphParameters parameters;
    const struct {
        const char* kind;
        const char* head;
        const char* thumb;
    } kinds[] = {{"Level", "wendrisk_button_11e", "wendrisk_thumb_13"},
                 {"Freq", "wendrisk_button_11a", "wendrisk_thumb_09"},
                 {"Reso", "wendrisk_button_11b", "wendrisk_thumb_10"},
                 {"Pitch", "wendrisk_button_11c", "wendrisk_thumb_11"},
                 {"Pan", "wendrisk_button_11d", "wendrisk_thumb_12"}};
    long id = 100;
    for (const auto& k : kinds) {
        ZUZGraphMultiTapDelay* graph = multitap::CreateTapGraph(&root, id++, parameters, grid, 0, 0, 2, 2, k.kind,
                                                                [](GControl&, long, long) {});
        ASSERT_NE(graph, nullptr) << k.kind;
        ASSERT_NO_THROW(multitap::LoadTapGraphImages(*graph, k.kind)) << k.kind;
        const char* cursors[] = {"common_cursor_pencil", "common_cursor_marquee", "common_cursor_pencil_plus",
                                 "common_cursor_eraser"};
        for (long image = 0; image < 4; ++image) {
            ASSERT_TRUE(graph->GetImage(image)) << k.kind << " cursor " << image;
            EXPECT_EQ(graph->GetImage(image)->GetName(), cursors[image]);
            EXPECT_EQ(graph->GetImage(image)->GetWidth(), 17);
        }
        const GRP<ZUZShLineMultiTapDelay> tap = graph->GetTap(0);
        ASSERT_TRUE(tap) << k.kind;
        ASSERT_TRUE(tap->GetImage(ZUZShLineMultiTapDelay::kImageHead)) << k.kind;
        EXPECT_EQ(tap->GetImage(ZUZShLineMultiTapDelay::kImageHead)->GetName(), k.head);
        ASSERT_TRUE(tap->GetImage(ZUZShLineMultiTapDelay::kImageThumb)) << k.kind;
        EXPECT_EQ(tap->GetImage(ZUZShLineMultiTapDelay::kImageThumb)->GetName(), k.thumb);
        ASSERT_TRUE(tap->GetImage(ZUZShLineMultiTapDelay::kImageThumbHover)) << k.kind;
        // Head looks: switch off and on, hovered, spare, muted; selected
        // in the second row. Thumb looks: plain, selected, displayed,
        // both, muted, displayed and muted; a row per tap.
        const GRP<GImage> head = tap->GetImage(ZUZShLineMultiTapDelay::kImageHead);
        const GRP<GImage> thumb = tap->GetImage(ZUZShLineMultiTapDelay::kImageThumb);
        EXPECT_EQ(head->GetTileColumns(), 8);
        EXPECT_EQ(head->GetTileRows(), 2);
        EXPECT_EQ(thumb->GetTileColumns(), 6);
        EXPECT_EQ(thumb->GetTileRows(), ZUZGraphMultiTapDelay::kTapCount);

        using O = ZUZToOverview;
        auto* overview = dynamic_cast<O*>(
            graph->FindTool(ZUZObject::kToolOverview, ZUZGraphMultiTapDelay::kOverviewToolId, false).Get());
        ASSERT_NE(overview, nullptr) << k.kind;
        const std::pair<std::pair<unsigned long, unsigned long>, const char*> arrows[] = {
            {{O::kScrollX, O::kZoomX}, "common_cursor_arrow_ltrb"},
            {{O::kMoveLeftEdge, 0}, "common_cursor_arrow_lr"},
            {{O::kMoveRightEdge, 0}, "common_cursor_arrow_lr"}};
        for (const auto& [moves, name] : arrows) {
            const auto* shape = overview->GetMouseShape(moves);
            ASSERT_NE(shape, nullptr) << k.kind << " " << name;
            EXPECT_EQ(shape->image->GetName(), name);
            EXPECT_EQ(shape->hotSpot, (GGeoPoint<float>{6, 6}));
        }
    }
}

// The pencil and the eraser work at their top-left tips (hot spots (0, 0)
// and (2, 1)), the marquee cross at its centre (8, 8): the picture covers
// the hot spot's neighbourhood, and the opposite corner stays clear.
TEST_F(TapGraphImagesTest, CursorPicturesCoverTheirHotSpots) {
    struct Case {
        const char* name;
        int hotX, hotY;
        int clearX, clearY;
    };
    const Case cases[] = {{"common_cursor_pencil", 1, 1, 15, 1},
                          {"common_cursor_pencil_plus", 1, 1, 1, 15},
                          {"common_cursor_eraser", 3, 2, 1, 15},
                          {"common_cursor_marquee", 8, 5, 1, 1}};
    QImage montage(17 * 4, 17, QImage::Format_ARGB32);
    montage.fill(QColor(128, 128, 128));
    int column = 0;
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = editor_test::BundledPng(c.name);
        ASSERT_FALSE(png.empty()) << c.name;
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) << c.name;
        ASSERT_EQ(picture.size(), QSize(17, 17)) << c.name;
        EXPECT_GT(picture.pixelColor(c.hotX, c.hotY).alpha(), 128) << c.name << " at its hot spot";
        EXPECT_EQ(picture.pixelColor(c.clearX, c.clearY).alpha(), 0) << c.name << " away from it";
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x) {
                const QColor p = picture.pixelColor(x, y);
                const double a = p.alphaF();
                montage.setPixelColor(column * 17 + x, y,
                                      QColor(int(p.red() * a + 128 * (1 - a)), int(p.green() * a + 128 * (1 - a)),
                                             int(p.blue() * a + 128 * (1 - a))));
            }
        ++column;
    }
    montage.scaled(montage.width() * 8, montage.height() * 8)
        .save(QString::fromStdString((guitest::outputFolder(kProgram) / "tap-graph-cursors-x8.png").string()));
}

// The overview's double arrows point from their centre (6, 6) of 13 x 13:
// the centre is covered and the corners clear.
TEST_F(TapGraphImagesTest, OverviewArrowsCentreOnTheirHotSpot) {
    for (const char* name : {"common_cursor_arrow_lr", "common_cursor_arrow_tb", "common_cursor_arrow_ltrb"}) {
        const std::vector<uint8_t> png = editor_test::BundledPng(name);
        ASSERT_FALSE(png.empty()) << name;
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) << name;
        ASSERT_EQ(picture.size(), QSize(13, 13)) << name;
        EXPECT_GT(picture.pixelColor(6, 6).alpha(), 128) << name;
        for (const QPoint corner : {QPoint(0, 0), QPoint(12, 0), QPoint(0, 12), QPoint(12, 12)})
            EXPECT_EQ(picture.pixelColor(corner).alpha(), 0) << name << " " << corner.x() << "," << corner.y();
    }
}

}  // namespace
