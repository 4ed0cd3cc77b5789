// The program offers the channel EQ's own editor: the plug-in, made from
// the built-in plug-in table as the program registers the channel-EQ
// family, opens its eight-band editor in the plug-in window at its own size
// on the program's artwork, and a click on a band's switch reaches the
// plug-in's parameter as the host sees it. The four-band face, which the
// program's own table does not list, opens the same way from a row of its
// own, and a gain typed into its value table reaches the host's parameter
// and shows in the table.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "toolkit/host/native_host.h"

namespace {

using namespace playback_test;
using Shell = CMultiBandEQShell;

constexpr const char* kProgram = "app_playback_channel_eq_editor_tests";

class ChannelEqEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("channel-eq",
                    {{nullptr, Shell::kPlugInId, 0},
                     {nullptr, CLinearPhaseMultiBandEQShell::kPlugInId, 0},
                     {nullptr, CSpectrumTemplateEQShell::kPlugInId, 0}},
                    [] { return RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory); });
  }
  // A window test of its own adds the four-band face's row and factory.
  void AddFourBandRow() {
    CPlugTab::ReplaceRows({{nullptr, Shell::kPlugInId, CMultiBandEQShell::kFourBand}});
    ASSERT_TRUE(CPlugTab::RegisterFactory(Shell::kPlugInId, CMultiBandEQShell::kFourBand, &Shell::Create));
    KestinRescanPlugins();
  }
  // The host skips empty and hidden controllers: its parameters are found
  // by name.
  static SKestinParameter* named(const SvPluginInstance& pi, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i) {
      SKestinParameter* p = parameter(pi, i);
      if (p && KestinGetParameterCFName(p) == name) return p;
    }
    return nullptr;
  }
  void OpenAndSwitchPeak1(long plugInId);
  // Opens the four-band face's editor: 348 x 201 with its details hidden, as
  // they are at the plug-in's defaults.
  QWidget* OpenFourBand(std::unique_ptr<SvPluginInstance>& pi) {
    AddFourBandRow();
    // A row with a variant goes by the variant as its unique ID.
    const SvPiID id{static_cast<int32_t>(CMultiBandEQShell::kFourBand), CDSPLibDescriptor::kMakerCode, 2, 2};
    pi = SvPluginInstance::piWithID(&id, &owner_);
    if (!pi) return nullptr;
    pi->doOpenEditor();
    return pi->piEditorIsOpen() ? EditorHost(348, kDetailsHidden) : nullptr;
  }
  // A click on the Show Details button at (24, 181); waits until the window
  // around the editor stands at the height.
  static bool ClickShowDetails(QWidget* host, int height) {
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(24 + 8, 181 + 9));
    return QTest::qWaitFor([&] { return host->height() == height && host->window()->height() == height; }, 3000);
  }
  static constexpr int kDetailsHidden = 201, kDetailsShown = 249;
};

TEST_F(ChannelEqEditorWindowTest, TheEightBandEditorsOpenAndABandSwitchSetsTheParameter) {
  for (const long plugInId : {Shell::kPlugInId, CLinearPhaseMultiBandEQShell::kPlugInId}) {
    SCOPED_TRACE(plugInId);
    OpenAndSwitchPeak1(plugInId);
  }
}

void ChannelEqEditorWindowTest::OpenAndSwitchPeak1(long plugInId) {
  const SvPiID id{static_cast<int32_t>(plugInId), CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(535, 302);
  ASSERT_NE(host, nullptr);

  // The generated background shows where no control lies.
  QImage background;
  const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_trennik_02");
  ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.pixelColor(530, 296) == background.pixelColor(530, 296);
      },
      3000));

  // Peak 1's switch is the third of the row: 93 + 55 * 2, 16; 46 x 14.
  SKestinParameter* peak1On = named(*pi, "Peak 1 On/Off");
  ASSERT_NE(peak1On, nullptr);
  const uint32_t before = KestinGetParameterValue(peak1On);
  const QPoint centre(93 + 55 * 2 + 23, 16 + 7);
  const auto shot = [&] { return host->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage unswitched = shot();
  // At the defaults the level scale stands beside the plot: the 0 dB
  // labels 20 pixels off either side of the plot (35 .. 407 in the graph at
  // 80, 44) at the plot's middle height (5 + 168 / 2).
  for (const int x : {80 + 35 - 20, 80 + 407 + 20}) {
    int inked = 0;
    for (int dx = -9; dx <= 9; ++dx)
      for (int dy = -3; dy <= 3; ++dy) {
        const QColor a = unswitched.pixelColor(x + dx, 44 + 89 + dy), b = background.pixelColor(x + dx, 44 + 89 + dy);
        inked += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
      }
    EXPECT_GE(inked, 3) << x;
  }
  QTest::mouseClick(host, Qt::LeftButton, {}, centre);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(peak1On) != before; }, 3000));
  // The switch shows its new state.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shot().copy(QRect(centre - QPoint(20, 5), QSize(40, 10))) !=
                                           unswitched.copy(QRect(centre - QPoint(20, 5), QSize(40, 10))); },
                              3000));
  guitest::saveScreenshot(EditorHost(535, 302), kProgram,
                         "channel-eq-" + std::to_string(plugInId) + "-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

// The plug-in window follows the four-band editor both ways as a user opens
// and closes its details: 201 pixels of content at the defaults, 249 with
// the details shown, and back. The width stays the editor's 348.
TEST_F(ChannelEqEditorWindowTest, TheFourBandWindowFollowsShowDetails) {
  std::unique_ptr<SvPluginInstance> pi;
  QWidget* host = OpenFourBand(pi);
  ASSERT_NE(host, nullptr);
  QWidget* window = host->window();
  ASSERT_NE(window, host);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == kDetailsHidden; }, 3000));
  EXPECT_EQ(window->width(), 348);
  const auto shot = [&] { return host->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  // Beside the graph the face shows; with the details, the panel.
  QImage face, panel;
  const std::vector<uint8_t> facePng = editor_test::BundledPng("uv_ruk5_back_quorvis");
  const std::vector<uint8_t> panelPng = editor_test::BundledPng("uv_ruk5_back_quorvis_02");
  ASSERT_TRUE(face.loadFromData(facePng.data(), static_cast<int>(facePng.size()), "PNG"));
  ASSERT_TRUE(panel.loadFromData(panelPng.data(), static_cast<int>(panelPng.size()), "PNG"));
  const QPoint beside(5, 100);
  ASSERT_NE(face.pixelColor(beside), panel.pixelColor(beside));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shot().pixelColor(beside) == face.pixelColor(beside); }, 3000));
  // The flat summed curve crosses the compact graph (129 high at 25, 28)
  // at half its height.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage now = shot();
        for (int y = 28 + 64 - 3; y <= 28 + 64 + 3; ++y) {
          const QColor a = now.pixelColor(175, y), b = face.pixelColor(175, y);
          if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60)
            return true;
        }
        return false;
      },
      3000));
  guitest::saveScreenshot(window, kProgram, "channel-eq-four-band-window-details-hidden");

  for (const int height : {kDetailsShown, kDetailsHidden, kDetailsShown}) {
    SCOPED_TRACE(height);
    ASSERT_TRUE(ClickShowDetails(host, height));
    EXPECT_EQ(window->width(), 348);
    const QColor expected = (height == kDetailsShown ? panel : face).pixelColor(beside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shot().pixelColor(beside) == expected; }, 3000));
  }
  guitest::saveScreenshot(window, kProgram, "channel-eq-four-band-window-details-shown");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

TEST_F(ChannelEqEditorWindowTest, TheFourBandEditorOpensAndATypedGainReachesTheHost) {
  std::unique_ptr<SvPluginInstance> pi;
  QWidget* host = OpenFourBand(pi);
  ASSERT_NE(host, nullptr);
  // The table lies on the details, below the hidden editor's edge.
  ASSERT_TRUE(ClickShowDetails(host, kDetailsShown));
  const auto shot = [&] { return host->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  // The details panel, the program's own artwork, lies over the face.
  QImage panel;
  const std::vector<uint8_t> png = editor_test::BundledPng("uv_ruk5_back_quorvis_02");
  ASSERT_TRUE(panel.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shot().pixelColor(340, 243) == panel.pixelColor(340, 243); }, 3000));

  // The high shelf's gain: the table's fourth column, second row, its
  // cells 75 x 18 from (25, 202).
  SKestinParameter* gain = named(*pi, "High Shelf Gain");
  ASSERT_NE(gain, nullptr);
  const uint32_t before = KestinGetParameterValue(gain);
  const QPoint cell(25 + 3 * 75 + 37, 202 + 18 + 9);
  QMouseEvent onto(QEvent::MouseMove, QPointF(cell), host->mapToGlobal(QPointF(cell)), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(host, &onto);
  // The hovered column is marked: the cell as it looks before the edit.
  QTest::qWait(50);
  const QImage unswitchedCell = shot().copy(QRect(cell - QPoint(20, 6), QSize(40, 12)));
  QTest::mouseClick(host, Qt::LeftButton, {}, cell);
  QTest::mouseDClick(host, Qt::LeftButton, {}, cell);
  QTest::mouseRelease(host, Qt::LeftButton, {}, cell);
  auto* line = static_cast<QLineEdit*>(GNativeHost::GetEditControl());
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "-6");
  QTest::keyClick(line, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(gain) != before; }, 3000));
  // The cell shows the new gain.
  const QRect cellText(cell - QPoint(20, 6), QSize(40, 12));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shot().copy(cellText) != unswitchedCell; }, 3000));
  guitest::saveScreenshot(host, kProgram, "channel-eq-four-band-in-plugin-window");

  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
