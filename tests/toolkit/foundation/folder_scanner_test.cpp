#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/carbon/finder_info.h"
#include "toolkit/foundation/folder_scanner.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPNGf = 0x504E4766;  // "PNGf"

// root/
//   .hidden.png  a.png (type PNGf, with its sidecar)  b.txt  x[1].png  x1.png
//   file-link.png -> sub/c.png       deep-link -> sub/deeper
//   loop-a -> .  loop-b -> .         (links back to the root)
//   sub/ c.png  up -> ..  deeper/ d.png
class FolderScanning : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("toolkit-scan-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sub" / "deeper");
        for (const char* name : {".hidden.png", "a.png", "b.txt", "x[1].png", "x1.png", "sub/c.png", "sub/deeper/d.png"})
            std::ofstream(root_ / name) << name;
        ASSERT_EQ(platform::carbon::setTypeAndCreator(root_ / "a.png", {kPNGf, 0x3F3F3F3F}),
                  platform::carbon::Status::ok);
        fs::create_symlink(root_ / "sub" / "c.png", root_ / "file-link.png");
        fs::create_directory_symlink(root_ / "sub" / "deeper", root_ / "deep-link");
        fs::create_directory_symlink(".", root_ / "loop-a");
        fs::create_directory_symlink(".", root_ / "loop-b");
        fs::create_directory_symlink("..", root_ / "sub" / "up");
    }
    void TearDown() override {
        GSetUserCancelCheck(nullptr);
        fs::remove_all(root_);
    }

    // Results relative to the root, in the order found.
    std::vector<std::string> Relative(const GFileFinder& finder) const {
        std::vector<std::string> out;
        for (const GFileRef& ref : finder.GetResults()) out.push_back(ref.Path().lexically_relative(root_).string());
        return out;
    }

    fs::path root_;
};

using Names = std::vector<std::string>;

TEST_F(FolderScanning, DepthLimitsAndLinks) {
    GFileFinder finder;
    // Depth 0: the root's own files; the link to a file counts as a file,
    // the link to a folder is walked past the limit, the loops are not
    // walked again, the sidecar is no file of its own.
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.png", 0));
    EXPECT_EQ(Relative(finder), (Names{".hidden.png", "a.png", "sub/deeper/d.png", "file-link.png", "x1.png", "x[1].png"}));

    // Unlimited: every level, the deeper folder reached twice (through its
    // link and as a folder).
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.png", -1));
    EXPECT_EQ(Relative(finder), (Names{".hidden.png", "a.png", "sub/deeper/d.png", "file-link.png", "sub/c.png",
                                       "sub/deeper/d.png", "x1.png", "x[1].png"}));
    EXPECT_EQ(finder.GetDepth(), 0);

    // A limit of 2 goes one level down, so "sub" but not "sub/deeper".
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "c.png", 2));
    EXPECT_EQ(Relative(finder), (Names{"sub/c.png"}));
}

TEST_F(FolderScanning, TypeAndExactNameMatching) {
    GFileFinder finder;
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, kPNGf), "*", -1));
    EXPECT_EQ(Relative(finder), (Names{"a.png"}));
    EXPECT_EQ(finder.GetCurrent().Type(), kPNGf);
    EXPECT_EQ(finder.GetCurrent().Creator(), 0x3F3F3F3Fu);

    // The exact name first: brackets in the pattern are then not a class.
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "x[1].png", 0));
    EXPECT_EQ(Relative(finder), (Names{"x1.png", "x[1].png"}));

    EXPECT_FALSE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.jpg", -1));
    EXPECT_FALSE(finder.Find(GFileRef(root_ / "b.txt", 0, GFileFinder::kAnyType), "*", -1));
    EXPECT_FALSE(finder.Find(GFileRef(root_ / "missing", 0, GFileFinder::kAnyType), "*", -1));
}

TEST_F(FolderScanning, CursorEndsInAnEmptyReference) {
    GFileFinder finder;
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.txt", 0));
    EXPECT_EQ(finder.GetCurrent().Path(), root_ / "b.txt");
    EXPECT_FALSE(finder.Next());
    EXPECT_TRUE(finder.GetCurrent().Path().empty());
    EXPECT_FALSE(finder.Next());
    EXPECT_TRUE(finder.GetCurrent().Path().empty());
}

TEST_F(FolderScanning, FolderFinderMatchesFolders) {
    GFolderFinder finder;
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*", -1));
    // Linked folders are walked but not reported as folders.
    EXPECT_EQ(Relative(finder), (Names{"sub", "sub/deeper"}));
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "d*", -1));
    EXPECT_EQ(Relative(finder), (Names{"sub/deeper"}));
    EXPECT_FALSE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*", 0));
}

TEST_F(FolderScanning, BrokenLinkFailsKeepingEarlierResults) {
    fs::create_symlink(root_ / "nowhere", root_ / "m-broken.png");
    GFileFinder finder;
    EXPECT_FALSE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.png", 0));
    EXPECT_EQ(Relative(finder), (Names{".hidden.png", "a.png", "sub/deeper/d.png", "file-link.png"}));
    EXPECT_EQ(finder.GetDepth(), 0);
}

int gChecksBeforeCancel = 0;
bool CancelAfterSomeChecks() { return --gChecksBeforeCancel < 0; }

TEST_F(FolderScanning, CancelKeyStopsTheWalkQuietly) {
    GSetUserCancelCheck(CancelAfterSomeChecks);
    GFileFinder finder;
    gChecksBeforeCancel = 3;  // items ".hidden.png", "a.png", "b.txt"
    ASSERT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*", -1));
    EXPECT_TRUE(finder.IsCancelled());
    EXPECT_EQ(Relative(finder), (Names{".hidden.png", "a.png", "b.txt"}));
    gChecksBeforeCancel = 0;
    EXPECT_FALSE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*", -1));
    // A new search starts uncancelled.
    GSetUserCancelCheck(nullptr);
    EXPECT_TRUE(finder.Find(GFileRef(root_, 0, GFileFinder::kAnyType), "*.txt", -1));
    EXPECT_FALSE(finder.IsCancelled());
}

}  // namespace
