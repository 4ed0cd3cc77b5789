// The document's commands reach the dialogs once their services are
// installed.

#include <QPushButton>
#include <QTabWidget>

#include "app/document/document.h"
#include "app/shell/dialogs/dialog_services.h"
#include "tests/app/shell/dialogs/gui/dialog_gui_fixture.h"

namespace {

using namespace dialoggui;

class CommandServicesGuiTest : public DialogGuiTest {
 protected:
  void SetUp() override {
    DialogGuiTest::SetUp();
    SvSetDocCommandServices(&services);
  }
  void TearDown() override {
    SvSetDocCommandServices(nullptr);
    DialogGuiTest::TearDown();
  }
  // Runs the command; answers the title and the tab of the dialog it
  // opened, which is left with Cancel.
  std::pair<std::string, int> opened(const std::function<void()>& command) {
    std::pair<std::string, int> seen{"", -1};
    guitest::whenModalShown([&](QWidget* modal) {
      seen.first = modal->windowTitle().toStdString();
      if (auto* tabs = modal->findChild<QTabWidget*>()) seen.second = tabs->currentIndex();
      for (QPushButton* button : modal->findChildren<QPushButton*>())
        if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
    });
    command();
    return seen;
  }
  SvDialogCommandServices services;
};

TEST_F(CommandServicesGuiTest, DiscMasteringAndPauseCommandsOpenTheirDialogs) {
  SvDocument document;
  SvDocCommands commands(document);
  EXPECT_EQ(opened([&] { commands.discOptions(); }), (std::pair<std::string, int>{"Disc Info", 0}));
  EXPECT_EQ(opened([&] { commands.docCommand_cdTextOptions(false); }),
            (std::pair<std::string, int>{"Disc Info", 1}));
  EXPECT_EQ(opened([&] { commands.masteringInfo(); }).first, "Mastering Info");
  EXPECT_EQ(opened([&] { commands.setAllPauses(); }).first, "Set Pauses");
  EXPECT_FALSE(document.isDocumentEdited());
}

}  // namespace
