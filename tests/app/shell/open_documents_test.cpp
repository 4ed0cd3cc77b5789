// The list of documents open at quit: stored as alias records front first,
// reopened in that order, without the ones that are gone.

#include "app/shell/open_documents.h"

#include <gtest/gtest.h>

#include "app/prefs/prefs_sv3.h"
#include "platform/carbon/alias_record.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

class OpenDocumentsTest : public shelltest::XdgFolderTest {
 protected:
  void SetUp() override {
    XdgFolderTest::SetUp();
    defaults = std::make_unique<UserDefaults>(folder / "preferences.plist");
    prefs = std::make_unique<SvPrefsSv3>(defaults.get(), (folder / "home").string());
  }
  std::string package(const std::string& name) {
    const fs::path path = folder / "discs" / name;
    fs::create_directories(path / "SvDoc");
    return path.string();
  }
  std::vector<std::string> reopened() {
    std::vector<std::string> opened;
    SvOpenDocs_Reopen(*prefs, [&](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    return opened;
  }
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<SvPrefsSv3> prefs;
};

TEST_F(OpenDocumentsTest, SavedDocumentsAreListedFrontFirstAndUntitledOnesLeftOut) {
  const std::string front = package("Front.sv3"), back = package("Back.sv3");
  SvOpenDocs_SaveList({front, "", back}, *prefs);
  const PlistArray* list = prefs->get_documentsToOpenAtAppStart();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  platform::carbon::AliasRecord first;
  ASSERT_EQ(platform::carbon::AliasRecord::decode(*(*list)[0].asData(), first), platform::carbon::Status::ok);
  EXPECT_EQ(first.path(), front);
  // Written at once: a later launch reads the same list.
  SvPrefsSv3 nextLaunch(std::make_unique<UserDefaults>(folder / "preferences.plist").get(), "/x");
  EXPECT_EQ(SvOpenDocs_ListedPaths(nextLaunch), (std::vector<std::string>{front, back}));
  EXPECT_EQ(reopened(), (std::vector<std::string>{front, back}));
}

TEST_F(OpenDocumentsTest, DeletedAndDamagedEntriesAreSkipped) {
  const std::string kept = package("Kept.sv3"), gone = package("Gone.sv3"), last = package("Last.sv3");
  SvOpenDocs_SaveList({kept, gone, last}, *prefs);
  fs::remove_all(gone);
  PlistArray list = *prefs->get_documentsToOpenAtAppStart();
  const PlistData damaged{1, 2, 3};
  list.insert(list.begin() + 1, PropertyList(damaged));
  list.insert(list.begin(), PropertyList(PlistData()));  // empty
  prefs->set_documentsToOpenAtAppStart(&list);
  // A document that no longer opens is skipped too; the rest still open.
  std::vector<std::string> tried;
  SvOpenDocs_Reopen(*prefs, [&](const std::string& path) {
    tried.push_back(path);
    return path != kept;
  });
  EXPECT_EQ(tried, (std::vector<std::string>{kept, last}));
  // The stored list is not rewritten by reopening.
  EXPECT_EQ(prefs->get_documentsToOpenAtAppStart()->size(), 5u);
}

TEST_F(OpenDocumentsTest, ADocumentMovedToAnotherFolderIsFoundAgain) {
  const std::string moving = package("Moving.sv3"), staying = package("Staying.sv3");
  SvOpenDocs_SaveList({moving, staying}, *prefs);
  fs::create_directories(folder / "archive" / "2026");
  const fs::path moved = folder / "archive" / "2026" / "Moving.sv3";
  fs::rename(moving, moved);
  EXPECT_EQ(reopened(), (std::vector<std::string>{moved.string(), staying}));
}

TEST_F(OpenDocumentsTest, QuittingWithNothingOpenStoresTheEmptyList) {
  SvOpenDocs_SaveList({package("Old.sv3")}, *prefs);
  SvOpenDocs_SaveList({}, *prefs);
  ASSERT_NE(prefs->get_documentsToOpenAtAppStart(), nullptr);
  EXPECT_TRUE(prefs->get_documentsToOpenAtAppStart()->empty());
  EXPECT_TRUE(reopened().empty());
}

}  // namespace
