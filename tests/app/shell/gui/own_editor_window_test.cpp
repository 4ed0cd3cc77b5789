// An installed LV2 plug-in's own X11 editor in its plug-in window, opened
// and closed as the user does, on a real X server (the test program runs
// under xvfb-run).

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <filesystem>

#include "app/playback/plugin_editor_views.h"
#include "app/playback/plugin_instance.h"
#include "app/playback/plugin_window.h"
#include "app/shell/unit_editor_views.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/unit_loader.h"
#include "platform/appkit/native_window_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/audiounit/component.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace au = platform::audiounit;
namespace appkit = platform::appkit;

constexpr const char* kBundle = "/usr/lib/lv2/balance.lv2";
constexpr const char* kPluginUri = "http://gareus.org/oss/lv2/balance";

class OwnEditorWindowTest : public playback_test::DocTest {
 protected:
  void SetUp() override {
    guitest::application();
    if (!appkit::NativeWindowView::isAvailable()) GTEST_SKIP() << "needs an X11 display (run under xvfb-run)";
    if (!std::filesystem::exists(kBundle)) GTEST_SKIP() << "the plug-in with an X11 editor is not installed";
    DocTest::SetUp();
    au::limitComponentsToBundle(std::string("file://") + kBundle + "/", kPluginUri);
    au::Component component = au::findNextComponent(nullptr, {});
    au::ComponentDescription description;
    if (!component || au::getComponentInfo(component, &description, nullptr) != au::kNoError)
      GTEST_SKIP() << "the plug-in is not listed";
    descriptor_ = std::make_unique<CAudioUnitsDescriptor>("Balance", "Tests", 2, 2, description, component, true);
    CKestinDescriptor* listed = descriptor_.get();
    SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
    RescanCatalogue();
    SvPluginController_Install();
    SvPluginEditorViews_SetAudioUnitViews(std::make_shared<SvUnitEditorViews>());
  }
  void TearDown() override {
    SvPluginEditorViews_SetAudioUnitViews(nullptr);
    if (descriptor_) {
      SetCatalogueBuilder({});
      RescanCatalogue();
      au::limitComponentsToBundle({});
      DocTest::TearDown();
    }
  }

  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
};

TEST_F(OwnEditorWindowTest, PlugInWindowShowsTheOwnEditorUntilTheUserClosesIt) {
  auto* descriptor = reinterpret_cast<SKestinDescriptor*>(static_cast<CKestinDescriptor*>(descriptor_.get()));
  const SvPiID id{KestinGetDescriptorUniqueID(descriptor), KestinGetDescriptorSubID(descriptor), 2, 2};
  auto instance = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(instance, nullptr);
  instance->doOpenEditor();
  ASSERT_TRUE(instance->piEditorIsOpen());
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  SvPluginWindow* panel = SvPluginWindow::panels().front();
  QTest::qWait(1000);

  QComboBox* editorSwitch = appkit::widgetOf(*panel)->findChild<QComboBox*>();
  ASSERT_NE(editorSwitch, nullptr);
  EXPECT_EQ(editorSwitch->currentText(), "Plug-in Editor");
  // The editor's window lives inside the panel's native child window.
  QWidget* host = nullptr;
  for (QWidget* child : appkit::widgetOf(*panel)->findChildren<QWidget*>())
    if (child->testAttribute(Qt::WA_NativeWindow) && child->isVisible()) host = child;
  ASSERT_NE(host, nullptr);
  EXPECT_GE(host->width(), 100);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  EXPECT_TRUE(shot.save(QString::fromStdString((guitest::outputFolder("app_shell_own_editor_gui_tests") /
                                                "plugin_window_own_editor.png").string())));

  // Closed by the user: the editor goes, nothing changed.
  appkit::widgetOf(*panel)->close();
  QTest::qWait(100);
  EXPECT_FALSE(instance->piEditorIsOpen());
}

}  // namespace
