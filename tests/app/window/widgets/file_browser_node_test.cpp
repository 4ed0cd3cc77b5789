// The file browser's tree and volume list.

#include "app/window/widgets/file_browser_node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileBrowserNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("senvola-browser-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void touch(const fs::path& file, const std::string& text = "x") { std::ofstream(file) << text; }

  fs::path folder_;
};

TEST_F(FileBrowserNodeTest, FoldersShowImportableFilesOnlyAndHiddenNamesNever) {
  fs::create_directories(folder_ / "Masters");
  fs::create_directories(folder_ / "only hidden");
  touch(folder_ / "only hidden" / ".take.wav");
  touch(folder_ / "take.wav");
  touch(folder_ / "notes.txt", "not sound");

  SvxFileBrowserNode node(folder_.string(), nullptr);
  ASSERT_EQ(node.numberOfChildren(), 3);
  EXPECT_EQ(node.childAtIndex(0)->relativePath(), "Masters");
  EXPECT_EQ(node.childAtIndex(1)->relativePath(), "only hidden");
  EXPECT_EQ(node.childAtIndex(2)->relativePath(), "take.wav");
  EXPECT_EQ(node.childAtIndex(3), nullptr);
  EXPECT_EQ(node.childAtIndex(2)->fullPath(), (folder_ / "take.wav").string());

  // An empty-looking folder can still be opened; a file cannot.
  EXPECT_EQ(node.childAtIndex(1)->numberOfChildren(), 0);
  EXPECT_EQ(node.childAtIndex(2)->numberOfChildren(), -1);
  EXPECT_EQ(SvxFileBrowser_CellValue("fileName", *node.childAtIndex(2)), "take.wav");
  EXPECT_EQ(SvxFileBrowser_CellValue("fileDate", *node.childAtIndex(2)), "4");
  EXPECT_EQ(SvxFileBrowser_CellValue("other", *node.childAtIndex(2)), "");
}

TEST_F(FileBrowserNodeTest, AFolderKeepsWhatItReadFirst) {
  fs::create_directories(folder_ / "read" / "inner");
  fs::create_directories(folder_ / "unread");
  SvxFileBrowserNode node(folder_.string(), nullptr);
  ASSERT_EQ(node.numberOfChildren(), 2);
  SvxFileBrowserNode* read = node.childAtIndex(0);
  SvxFileBrowserNode* unread = node.childAtIndex(1);
  ASSERT_EQ(read->numberOfChildren(), 1);

  fs::remove_all(folder_ / "read");
  fs::remove_all(folder_ / "unread");
  EXPECT_EQ(read->numberOfChildren(), 1);
  EXPECT_EQ(unread->numberOfChildren(), -1);
  EXPECT_EQ(node.numberOfChildren(), 2);
}

TEST(FileBrowserVolumes, LocalFileSystemsFromTheMountTable) {
  const char* table =
      "/dev/vda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
      "server:/export /mnt/net nfs4 rw 0 0\n"
      "/dev/sdc1 /mnt/data xfs rw 0 0\n"
      "/dev/sdd1 /mnt/bad\\000name ext4 rw 0 0\n"
      "garbage\n"
      "/dev/sdc1 /mnt/data xfs rw 0 0";
  EXPECT_EQ(SvxFileBrowser_LocalVolumesIn(table),
            (std::vector<std::string>{"/", "/media/user/USB STICK", "/mnt/data"}));
  EXPECT_EQ(SvxFileBrowser_LocalVolumesIn(""), std::vector<std::string>{"/"});
  EXPECT_EQ(SvxFileBrowser_VolumeDisplayName("/media/user/USB STICK"), "USB STICK");
  EXPECT_EQ(SvxFileBrowser_VolumeDisplayName("/"), "/");
  EXPECT_EQ(SvxFileBrowser_MountedLocalVolumes().front(), "/");
  EXPECT_EQ(SvxFileBrowserNode::rootItem().fullPath(), "/");
}

}  // namespace
