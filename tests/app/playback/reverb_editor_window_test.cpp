// The program offers Halvoran's and Umbrane's own editors: made from the
// built-in plug-in table as the program registers the reverb family, each
// opens in the plug-in window at its own size, and drags on their Room Size
// faders move the parameter the host sees and redraw the room picture.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/reverb_family.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_reverb_editor_tests";

class ReverbEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  // The program's own rows, so that every plug-in of the family finds its row.
  void SetUp() override {
    StartWithFamily("reverb", {}, [] { return RegisterReverbPlugIns(&CPlugTab::RegisterFactory); });
  }
};

// The room reverbs' rows: their size, the room picture's place and the
// Room Size fader's track (its left edge and top; 91 pixels of travel end
// 13 above its bottom). 10 m of 1..200 puts the thumb 9 of 79 steps up.
struct RoomReverbRow {
  uint32_t id;
  long width, height;
  QRect picture;
  int trackX, trackY, trackHeight;
  const char* name;
};

TEST_F(ReverbEditorWindowTest, RoomSizeFaderMovesTheHostsParameterAndThePicture) {
  for (const RoomReverbRow& row :
       {RoomReverbRow{CRoomShapeReverbShell::kPlugInId, 462, 267, QRect(230, 55, 150, 102), 177, 24, 116, "halvoran"},
        RoomReverbRow{CDualBandReverbShell::kPlugInId, 556, 345, QRect(227, 55, 191, 121), 180, 34, 124, "umbrane"}}) {
    SCOPED_TRACE(row.name);
    const SvPiID id{row.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    QWidget* host = EditorHost(row.width, row.height);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                            std::string(row.name) + "-window");

    SKestinParameter* roomSize = Named(*pi, "Room Size");
    ASSERT_NE(roomSize, nullptr);
    const uint32_t before = KestinGetParameterValue(roomSize);
    // The program's idle draws the room picture.
    QImage drawn;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      drawn = host->grab().toImage().copy(row.picture);
      return DistinctColours(drawn) >= 8;
    }, 3000));
    const int bottom = row.trackY + row.trackHeight - 13, top = row.trackY + 12;
    const QPoint thumb(row.trackX + 12, bottom - (bottom - top) * 9 / 79);
    DragUp(host, thumb, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(roomSize) > before; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().copy(row.picture) != drawn; }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                            std::string(row.name) + "-larger-room");
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

}  // namespace
