// Plug-in editor windows on real panels drawn off screen: a built-in
// plug-in's toolkit editor in its host view, the title that follows the
// owner, placement, floating while the application is active, keys passed
// to the document window, the document marked changed on close, and the
// main level meter's window that comes back where it stood.

#include "app/playback/plugin_window.h"

#include <QApplication>
#include <QTest>

#include "app/playback/level_meter.h"
#include "app/playback/level_meter_window.h"
#include "app/playback/plugin_window_placement.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/host/host_root_view.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

// A toolkit editor, 320 by 140: a blue face with a meter bar and its name
// in the toolkit's built-in bitmap font.
class SwatchEditor : public GHostRootView {
 public:
  void Render(GPort& port, const GGeoRect<float>&) override {
    port.Clear(GRGB(255, 40, 120, 200));
    port.GIFill::SetColor(GRGB(255, 30, 30, 36));
    port.FillRect({20, 90, 300, 110});
    port.GIFill::SetColor(GRGB(255, 90, 220, 110));
    port.FillRect({20, 90, 210, 110});
    GRP<GFont> font = GFontCache::Instance()->Find("arial");
    if (!font) return;
    port.GIText::SetFont(font->GetTextFont());
    port.GIText::SetAlignment(kAlignTopLeft);
    port.GIText::SetColor(GRGB(255, 255, 255, 255));
    port.GIText::SetSize(20);
    port.DrawText({20, 20, 300, 60}, {0, 0}, "Swatch -6.0 dB");
  }
};

// A plug-in with a toolkit editor: opening it attaches the editor to the
// host view the engine hands over; closing reports a changed setting when
// a parameter moved while it was open.
class EditorPlugin : public ParamPlugin {
 public:
  bool OpenEditor(void* hostView) override {
    auto* host = static_cast<appkit::ToolkitHostView*>(hostView);
    host->setFrame({{0, 0}, {320, 140}});
    editor_ = std::make_unique<SwatchEditor>();
    editor_->AttachTo(host);
    changed_ = false;
    return true;
  }
  bool CloseEditor() override {
    editor_.reset();
    return changed_;
  }
  int FaderChanged(CZEPTFader* fader, int value, bool notify) override {
    changed_ = true;
    return ParamPlugin::FaderChanged(fader, value, notify);
  }

 private:
  std::unique_ptr<SwatchEditor> editor_;
  bool changed_ = false;
};

struct EditorPluginDescriptor : FakeDescriptor {
  using FakeDescriptor::FakeDescriptor;
  bool HasEditor() const override { return true; }
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new EditorPlugin; }
};

struct Owner : SvPluginOwner {
  std::string name = "Intro";
  SvDocData* doc = nullptr;
  std::string piPathOwnerName() const override { return name; }
  SvDocData* piPathDocData() const override { return doc; }
};

constexpr SvPiID kEditorID{410, 0, 2, 2};
constexpr SvPiID kMeterID{255, 0, 2, 2};

class PluginWindowTest : public PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    ASSERT_TRUE(GRegisterStartupFonts(fonts));
    static EditorPluginDescriptor editor("Senvola:Test:Swatch", 410, 0, 2, 2);
    static EditorPluginDescriptor meter("Senvola:Meters:Pegmora", 255, 0, 2, 2);
    SetCatalogueBuilder([] {
      auto list = fakeCatalogue();
      list.push_back(&editor);
      list.push_back(&meter);
      return list;
    });
    KestinRescanPlugins();
    SvLevelMeterWindow_Install(defaults_.get());
    doc_.setDocument(&document_);
    owner_.doc = &doc_;
  }
  void TearDown() override {
    SvLevelMeter_Release();
    SvLevelMeter_SetHost({});
    SvPluginWindow_SetDocumentKeyTarget(nullptr);
    GFont::ShutdownFonts();
    PiTest::TearDown();
  }
  static SvPluginWindow* onlyPanel() {
    return SvPluginWindow::panels().size() == 1 ? SvPluginWindow::panels().front() : nullptr;
  }
  RecordingDocument document_;
  SvDocData doc_;
  Owner owner_;
};

TEST_F(PluginWindowTest, ToolkitEditorOpensCentredTitledAndFollowsTheApplication) {
  auto pi = SvPluginInstance::piWithID(&kEditorID, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  SvPluginWindow* panel = onlyPanel();
  ASSERT_NE(panel, nullptr);
  QTest::qWait(30);
  EXPECT_EQ(panel->title(), "Swatch : Intro");
  EXPECT_TRUE(panel->isVisible());

  // The editor's pixels reach the panel through the host view's paint.
  const QImage picture = appkit::widgetOf(*panel)->grab().toImage();
  EXPECT_EQ(picture.pixelColor(160, 75), QColor(40, 120, 200));
  EXPECT_EQ(picture.pixelColor(100, 100), QColor(90, 220, 110));
  guitest::saveScreenshot(appkit::widgetOf(*panel), "app_playback_window_tests", "plugin-window");

  // Never placed: the frame centred on the main screen's visible frame,
  // which puts the content half a title bar above the centre.
  const appkit::Rect visible = appkit::mainScreenVisibleFrame();
  const appkit::Rect frame = panel->frame();
  EXPECT_NEAR(frame.left() + frame.size.width / 2, visible.left() + visible.size.width / 2, 1);
  EXPECT_NEAR(frame.top() + frame.size.height / 2, visible.top() + visible.size.height / 2, 1);
  EXPECT_TRUE(SvPluginWindow::pointIsOnPiPanel({frame.left() + 5, frame.top() + 5}));
  EXPECT_FALSE(SvPluginWindow::pointIsOnPiPanel({frame.right() + 5, frame.top() + 5}));

  owner_.name = "Outro";
  pi->pluginOwnerChangedName();
  EXPECT_EQ(panel->title(), "Swatch : Outro");

  // Resigning drops the panel to the normal level and marks it; becoming
  // active again floats it.
  EXPECT_FALSE(panel->isFloating());
  SvPluginWindow_AppActivationChanged(false);
  EXPECT_FALSE(panel->isFloating());
  EXPECT_TRUE(panel->wantsToBeFloat());
  SvPluginWindow_AppActivationChanged(true);
  EXPECT_TRUE(panel->isFloating());

  // Keys no view of the panel used go to the document window; without one
  // they are dropped.
  std::vector<appkit::KeyEvent> forwarded;
  SvPluginWindow_SetDocumentKeyTarget([&](const appkit::KeyEvent& key) {
    forwarded.push_back(key);
    return true;
  });
  QTest::keyClick(appkit::widgetOf(*panel), Qt::Key_Space);
  ASSERT_EQ(forwarded.size(), 1u);
  EXPECT_EQ(forwarded[0].key, appkit::Key::space);
  SvPluginWindow_SetDocumentKeyTarget(nullptr);
  QTest::keyClick(appkit::widgetOf(*panel), Qt::Key_Space);
  EXPECT_EQ(forwarded.size(), 1u);

  // Closed by the user without a change: the document stays clean.
  const sv::Rect where = pi->editorRect();
  appkit::widgetOf(*panel)->close();
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_EQ(document_.dirtyMarks, 0);
  EXPECT_EQ(pi->editorRect().origin, where.origin);

  // Reopened where it was; a parameter moved while open marks the
  // document changed on close.
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  EXPECT_EQ(pi->editorRect().origin, where.origin);
  KestinSetParameterValue(parameter(*pi, 1), 4);
  const int marks = document_.dirtyMarks;
  pi->closeEditorWithoutClick();
  EXPECT_EQ(document_.dirtyMarks, marks + 1);
  EXPECT_TRUE(SvPluginWindow::panels().empty() || !onlyPanel()->isVisible());
}

TEST_F(PluginWindowTest, LevelMeterWindowOpensTopRightThenWhereItWasClosed) {
  // Closed at a last quit that stored no place.
  SvLevelMeterPrefs(defaults_.get()).set_LevelMeter_IsOpen(false);
  SvLevelMeter_Setup();
  ASSERT_NE(SvLevelMeter_Instance(), nullptr);
  // Quit before it ever opened: the corner it would open at is kept, and
  // the next launch still takes it for no place of its own.
  SvLevelMeter_SaveState();
  SvLevelMeter_Release();
  SvLevelMeterWindow_Install(defaults_.get());
  SvLevelMeter_Setup();
  SvLevelMeter_OpenEditor();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  SvPluginWindow* panel = onlyPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title(), "Pegmora");
  // First launch: the top-right corner of the visible frame.
  const appkit::Rect visible = appkit::mainScreenVisibleFrame();
  EXPECT_NEAR(panel->frame().right(), visible.right(), 1);
  EXPECT_NEAR(panel->frame().top(), visible.top(), 1);

  panel->setFrameOrigin({130, 170});
  QTest::qWait(20);
  SvLevelMeter_SaveStateAndClose();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());

  // The next launch opens it where it stood.
  SvLevelMeter_Release();
  SvLevelMeterWindow_Install(defaults_.get());
  SvLevelMeter_Setup();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  SvPluginWindow* again = SvPluginWindow::panels().back();
  EXPECT_NEAR(again->frame().left(), 130, 1);
  EXPECT_NEAR(again->frame().top(), 170, 1);
  SvLevelMeter_CloseEditor();
}

}  // namespace
