// An installed LV2 plug-in with every kind of control in the mix chain list:
// each parameter row shows its step text and unit, a step with the row's
// button moves the value and the unit with it, and a meter's row cannot be
// changed.
#include <stdlib.h>

#include <QApplication>
#include <QColor>

#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/window/lists/plugin_menus.h"
#include "engine/catalogue.h"
#include "engine/plugins/unit_loader.h"
#include "platform/appkit/view_impl.h"
#include "platform/audiounit/component.h"
#include "tests/app/document/files/xdg_folder_fixture.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/app/window/lists/list_fixture.h"

namespace au = platform::audiounit;

namespace {

using namespace liststest;

class UnitParameterTextsGui : public playback_test::DocTest {
 protected:
  void SetUp() override {
    guitest::application();
    if (const char* path = getenv("LV2_PATH")) savedPath_ = path;
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-controls", 1);
    au::reloadComponents();
    DocTest::SetUp();
    const au::Component component = au::findNextComponent(nullptr, {});
    ASSERT_NE(component, nullptr) << "the control panel plug-in is not installed";
    au::ComponentDescription description{};
    ASSERT_EQ(au::getComponentInfo(component, &description, nullptr), au::kNoError);
    descriptor_ = std::make_unique<CAudioUnitsDescriptor>("Control Panel", "Senvola Tests", 2, 2, description,
                                                          component, false);
    CKestinDescriptor* listed = descriptor_.get();
    SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
    RescanCatalogue();

    SvOutlineSetup_SetResourceFolder(kResources);
    doc_.setDocument(&docHost_);
    fill(doc_, {{44100, 88200}});
    owner_ = &SvPluginChainRegistry::shared().mixChain(doc_);
    platform::appkit::View& content = window_.window().contentView();
    handler_.makeView(content, {{0, 0}, {640, 300}});
    handler_.makeButtons(content, {{4, 304}, {150, 26}}, {{160, 304}, {150, 26}});
    handler_.makeCornerButton(content, {{612, 304}, {24, 26}});
    handler_.setupPluginChainMenu1(nullptr);
    window_.window().orderFront();
    QApplication::processEvents();
    handler_.updateWithPiPathOwner(owner_);
    tree_ = window_.tree();
  }
  void TearDown() override {
    if (descriptor_) {
      handler_.updateWithPiPathOwner(nullptr);
      SvOutlineSetup_SetResourceFolder({});
      SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
      RescanCatalogue();
      DocTest::TearDown();
    }
    if (savedPath_.empty()) {
      unsetenv("LV2_PATH");
    } else {
      setenv("LV2_PATH", savedPath_.c_str(), 1);
    }
    au::reloadComponents();
  }

  std::string textAt(int row, const char* column) const {
    return tree_->model()->data(indexAt(tree_, row, columnNamed(handler_, column))).toString().toStdString();
  }
  // Clicks the step-up half of a parameter row's setting cell.
  void stepUp(int row) {
    const QRect cell = tree_->visualRect(indexAt(tree_, row, columnNamed(handler_, "ls_PinSetting")));
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.top() + 3));
  }

  std::string savedPath_;
  foldertest::XdgFolders xdg_;
  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
  struct DirtyHost : SvDocumentHost {
    void setDocumentDirty(bool) override {}
  } docHost_;
  SvDocData doc_;
  SvPluginChainOwner* owner_ = nullptr;
  SvPiPathOutlineHandler handler_;
  ListWindow window_{"Mix chain", {640, 334}};
  QTreeView* tree_ = nullptr;
};

TEST_F(UnitParameterTextsGui, RowsShowStepTextsAndUnitsAndAMeterStaysUnchanged) {
  ASSERT_NE(tree_, nullptr);
  handler_.updateAddPluginMenu1([this](platform::appkit::MenuItem& item) {
    ASSERT_TRUE(SvPiPath_AddPluginOfItem(owner_, item));
    handler_.updateCurrentPiPath();
  });
  chooseInNextPopUp({"Audio Units", "Senvola Tests", "Control Panel"});
  QTest::mouseClick(platform::appkit::widgetOf(handler_.addPluginButton()->button()), Qt::LeftButton);
  ASSERT_EQ(owner_->instances().size(), 1u);
  handler_.outlineView()->expandItem(handler_.outlineData().mainRowFromIndex(0));
  QApplication::processEvents();

  // Each port at its default: 0 dB, 1000 Hz, 0.05 s, off, the second of
  // four names, 2 voices, 4 bars, the first shape, and the meter at -60 dB.
  const struct {
    const char* name;
    const char* setting;
  } rows[] = {
      {"Gain", "0 dB"},  {"Cutoff", "1 kHz"}, {"Attack", "50 ms"}, {"Invert", "off "}, {"Mode", "Medium "},
      {"Voices", "2 "},  {"Length", "4 bar"}, {"Shape", "0 "},     {"Level", "-60 dB"},
  };
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    EXPECT_EQ(textAt(i + 1, "pinCol_id"), rows[i].name) << "row " << i + 1;
    EXPECT_EQ(textAt(i + 1, "ls_PinSetting"), rows[i].setting) << rows[i].name;
  }

  // One step up on the cutoff: 20 Hz further, still in kHz; on the mode:
  // the next name.
  stepUp(2);
  EXPECT_EQ(textAt(2, "ls_PinSetting"), "1.02 kHz");
  stepUp(5);
  EXPECT_EQ(textAt(5, "ls_PinSetting"), "Hard ");
  EXPECT_EQ(KestinGetPluginNativeUnit(owner_->instances()[0]->kestinPlugin())->parameter(8), 2.0f);
  EXPECT_TRUE(window_.screenshot("unit_parameter_texts"));
  // The meter's row takes no step.
  stepUp(9);
  EXPECT_EQ(textAt(9, "ls_PinSetting"), "-60 dB");
  // It is drawn as a cell that takes no change; the others are not.
  const auto foreground = [this](int row) {
    return tree_->model()->data(indexAt(tree_, row, columnNamed(handler_, "ls_PinSetting")), Qt::ForegroundRole);
  };
  EXPECT_EQ(foreground(9).value<QColor>(), QColor(Qt::gray));
  EXPECT_NE(foreground(1).value<QColor>(), QColor(Qt::gray));
}

}  // namespace
