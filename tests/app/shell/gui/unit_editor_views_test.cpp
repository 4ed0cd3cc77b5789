// An LV2 plug-in's editor in a plug-in window: the generic parameter view
// of the plug-in cache, and a change reported on closing only when the
// plug-in's state moved.

#include "app/shell/unit_editor_views.h"

#include <QSlider>
#include <QTest>

#include <filesystem>

#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/unit_loader.h"
#include "platform/appkit/view_impl.h"
#include "platform/audiounit/component.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace au = platform::audiounit;
namespace appkit = platform::appkit;

class UnitEditorViewsTest : public playback_test::DocTest {
 protected:
  void SetUp() override {
    guitest::application();
    if (!std::filesystem::exists("/usr/lib/lv2/mda.lv2/Overdrive.so")) GTEST_SKIP() << "mda-lv2 is not installed";
    DocTest::SetUp();
    for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
      std::string name;
      au::ComponentDescription description;
      if (au::getComponentInfo(c, &description, &name) != au::kNoError || name.find("Overdrive") == std::string::npos)
        continue;
      descriptor_ = std::make_unique<CAudioUnitsDescriptor>("MDA Overdrive", "MDA", 2, 2, description, c, true);
      break;
    }
    if (!descriptor_) GTEST_SKIP() << "MDA Overdrive is not listed";
    CKestinDescriptor* listed = descriptor_.get();
    SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
    RescanCatalogue();
  }
  void TearDown() override {
    if (descriptor_) {
      SetCatalogueBuilder({});
      RescanCatalogue();
    }
    DocTest::TearDown();
  }

  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
};

TEST_F(UnitEditorViewsTest, TheGenericViewSetsTheUnitAndClosingTellsWhetherItChanged) {
  auto* descriptor = reinterpret_cast<SKestinDescriptor*>(static_cast<CKestinDescriptor*>(descriptor_.get()));
  const SvPiID id{KestinGetDescriptorUniqueID(descriptor), KestinGetDescriptorSubID(descriptor), 2, 2};
  auto instance = SvPluginInstance::piWithID(&id, nullptr);
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(KestinGetPluginNativeUnit(instance->kestinPlugin()), nullptr);

  SvUnitEditorViews views;
  appkit::Window window({200, 100}, appkit::WindowStyle::titled);
  window.orderFront();
  const auto size = views.openEditor(*instance, window.contentView());
  ASSERT_TRUE(size);
  EXPECT_GT(size->width, 0);
  QTest::qWait(20);
  guitest::saveScreenshot(appkit::widgetOf(window), "app_shell_gui_tests", "lv2-generic-editor");
  const auto sliders = appkit::widgetOf(window)->findChildren<QSlider*>();
  ASSERT_FALSE(sliders.empty());
  EXPECT_FALSE(views.closeEditor(*instance));  // opened and closed: nothing moved

  window.close();

  // Each opening has a window of its own, as plug-in windows do.
  appkit::Window again({200, 100}, appkit::WindowStyle::titled);
  again.orderFront();
  ASSERT_TRUE(views.openEditor(*instance, again.contentView()));
  QSlider* first = appkit::widgetOf(again)->findChildren<QSlider*>().front();
  first->setFocus();
  QTest::keyClick(first, first->value() > first->minimum() ? Qt::Key_Home : Qt::Key_End);
  EXPECT_TRUE(views.closeEditor(*instance));
  EXPECT_FALSE(views.closeEditor(*instance));  // not open any more
  again.close();
}

}  // namespace
