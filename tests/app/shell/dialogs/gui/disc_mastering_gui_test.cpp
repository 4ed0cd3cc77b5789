// The disc info and mastering info dialogs driven by keys and clicks, and
// the mastering notes written through the save step.

#include <QPushButton>
#include <QTabWidget>

#include <fstream>
#include <sstream>

#include "app/document/document.h"
#include "app/shell/dialogs/disc_info_dialog.h"
#include "app/shell/dialogs/mastering_info_dialog.h"
#include "app/shell/dialogs/mastering_notes.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/appkit/alert.h"
#include "tests/app/shell/dialogs/gui/dialog_gui_fixture.h"

namespace {

using namespace dialoggui;
using Form = SvMasteringInfoForm;

QPushButton* buttonTitled(QWidget* window, const QString& title) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == title) return button;
  return nullptr;
}

class DiscInfoGuiTest : public DialogGuiTest {};

TEST_F(DiscInfoGuiTest, TypedValuesReachTheDocumentOnOk) {
  fill({{441000, 88200}});
  doc.setUpcEanCode(std::string("1234567890123"));
  SvDlogDiscInfo dialog(doc, false);
  const int code = runWith(dialog, [&] {
    EXPECT_EQ(dialog.tabView->selectedIndex(), 0);
    EXPECT_EQ(dialog.upcCode->text(), "1234567890123");
    type(dialog.firstStart, "70000");
    type(dialog.otherStarts, "40000");
    type(dialog.upcCode, "12345678901");
    type(dialog.pauseLength, SvTextFromFrames(44100));
    snapshot(dialog, "disc_info_options");
    dialog.tabView->selectIndex(1);
    type(dialog.albumName, "Night Album");
    type(dialog.performer, "The Band");
    snapshot(dialog, "disc_info_cd_text");
    // 11 digits, 14 digits, a letter: OK is refused with the alert and
    // nothing of the dialog reaches the document.
    for (const char* typed : {"12345678901", "12345678901234", "12345678901A"}) {
      type(dialog.upcCode, typed);
      click(dialog.okButton());
      EXPECT_TRUE(dialog.window().isVisible()) << typed;
      EXPECT_EQ(doc.upcEanCode(), std::optional<std::string>("1234567890123")) << typed;
      EXPECT_EQ(doc.offsetStart1(), 0) << typed;
      EXPECT_EQ(doc.cdTextInfo().title, "") << typed;
    }
    ASSERT_EQ(alerts.messages.size(), 3u);
    EXPECT_EQ(alerts.messages[0], "The UPC/EAN code entered doesn't conform to the expected format. / "
                                  "Please use 12 or 13 digits without spaces or separators.");
    type(dialog.upcCode, "");  // no code
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(doc.offsetStart1(), 4464);
  EXPECT_EQ(doc.offsetStarts(), 0);
  EXPECT_FALSE(doc.upcEanCode().has_value());
  EXPECT_EQ(doc.defaultPause(), 44100);
  EXPECT_EQ(doc.cdTextInfo().title, "Night Album");
  EXPECT_EQ(doc.cdTextInfo().performer, "The Band");
}

TEST_F(DiscInfoGuiTest, TheRunnerOpensOnTheAskedTabAndAnnouncesOnlyOk) {
  fill({{441000, 88200}});
  for (const bool okay : {false, true}) {
    guitest::whenModalShown([okay](QWidget* modal) {
      auto* tabs = modal->findChild<QTabWidget*>();
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(tabs->currentIndex(), 1);
      QTest::mouseClick(buttonTitled(modal, okay ? "OK" : "Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(SvDlog_RunDiscInfo(&doc, true), okay);
  }
  // Only OK announces the change, once, even with nothing changed.
  EXPECT_EQ(host.structure, 1);
  EXPECT_FALSE(SvDlog_RunDiscInfo(nullptr, false));
}

class MasteringGuiTest : public DialogGuiTest {};

TEST_F(MasteringGuiTest, TypingTicksTheBoxAndOkReplacesTheInfo) {
  SvDocument document;
  SvDlogMasterInfo dialog(document);
  const int code = runWith(dialog, [&] {
    EXPECT_FALSE(dialog.includes[Form::kStudio]->isChecked());
    type(dialog.fields[Form::kStudio], "Room B");
    EXPECT_TRUE(dialog.includes[Form::kStudio]->isChecked());
    // Ticking a box by hand leaves its text alone.
    click(dialog.includes[Form::kArtist]);
    EXPECT_TRUE(dialog.includes[Form::kArtist]->isChecked());
    EXPECT_EQ(dialog.fields[Form::kArtist]->text(), "");
    click(dialog.nowButton);
    EXPECT_FALSE(dialog.fields[Form::kTime]->text().empty());
    EXPECT_TRUE(dialog.includes[Form::kTime]->isChecked());
    snapshot(dialog, "mastering_info_master");
    for (int tab = 1; tab < 3; ++tab) {
      dialog.tabView->selectIndex(tab);
      snapshot(dialog, "mastering_info_tab" + std::to_string(tab));
    }
    dialog.tabView->selectIndex(3);
    click(dialog.tocBoxes[0]);
    snapshot(dialog, "mastering_info_tab3");
    click(dialog.okButton());
  });
  ASSERT_EQ(code, 1);
  const auto& info = document.masteringInfo();
  EXPECT_EQ(*info.find("MasterInfo")->find("Studio")->asString(), "Room B");
  EXPECT_TRUE(*info.find("MasterInfo")->find("Artist_p")->asBoolean());
  EXPECT_EQ(*info.find("InfoVersion")->asInteger(), 1);
  EXPECT_TRUE(*info.find("TocInfo")->find("TrStart_p")->asBoolean());
}

TEST_F(MasteringGuiTest, TheRunnerMarksTheDocumentEditedOnOkOnly) {
  SvDocument document;
  const auto before = document.masteringInfo();
  for (const bool okay : {false, true}) {
    guitest::whenModalShown([okay](QWidget* modal) {
      QTest::mouseClick(buttonTitled(modal, okay ? "OK" : "Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(SvDlog_RunMasteringInfo(&document), okay);
    EXPECT_EQ(document.isDocumentEdited(), okay);
  }
  EXPECT_FALSE(SvDlog_RunMasteringInfo(nullptr));
}

TEST_F(MasteringGuiTest, NotesGoToTheChosenFileAndAFailedWriteIsReported) {
  fill({{441000, 88200}});
  std::vector<std::string> alerts;
  platform::appkit::setAlertRunner([&](const platform::appkit::AlertContent& alert) {
    alerts.push_back(alert.message);
    return platform::appkit::kAlertFirstButton;
  });
  const auto target = folder / "notes.txt";
  std::string askedName;
  EXPECT_TRUE(SvMasteringNotes_SaveWith(platform::foundation::PropertyList(), doc,
                                        [&](const std::string&, const std::string&, const std::string& name) {
                                          askedName = name;
                                          return std::optional<std::filesystem::path>(target);
                                        }));
  EXPECT_EQ(askedName, doc.docName());
  std::stringstream written;
  written << std::ifstream(target).rdbuf();
  EXPECT_EQ(written.str(), SvMasteringNotes_BuildText(platform::foundation::PropertyList(), doc,
                                                      SvNotesColumns::fromPrefs(SvPrefsSv2::sharedPrefs_sv2())));
  EXPECT_TRUE(alerts.empty());

  // A folder where the file should go: nothing written, an alert, the
  // folder untouched.
  const auto blocked = folder / "blocked.txt";
  std::filesystem::create_directory(blocked);
  EXPECT_FALSE(SvMasteringNotes_SaveWith(platform::foundation::PropertyList(), doc,
                                         [&](const std::string&, const std::string&, const std::string&) {
                                           return std::optional<std::filesystem::path>(blocked);
                                         }));
  EXPECT_EQ(alerts, std::vector<std::string>{"The mastering notes could not be saved."});
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  // Cancel in the panel: nothing written and no alert.
  EXPECT_FALSE(SvMasteringNotes_SaveWith(platform::foundation::PropertyList(), doc,
                                         [](const std::string&, const std::string&, const std::string&) {
                                           return std::optional<std::filesystem::path>();
                                         }));
  EXPECT_EQ(alerts.size(), 1u);
  platform::appkit::setAlertRunner(nullptr);
}

}  // namespace
