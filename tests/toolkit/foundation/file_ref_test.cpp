#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "toolkit/foundation/file_ref.h"

namespace {

namespace fs = std::filesystem;

class FileRefs : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("toolkit-fileref-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "Folder");
        std::ofstream(folder_ / "Folder" / "picture.png") << "png";
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(FileRefs, ColonPathSplitting) {
    const GFileRef ref("/Disk/Folder/picture.png");
    std::string path, extension, base, parent;
    EXPECT_TRUE(ref.GetPath(path, false));
    EXPECT_EQ(path, "Disk:Folder:picture.png");
    EXPECT_TRUE(ref.GetExtension(extension));
    EXPECT_EQ(extension, ".png");
    EXPECT_TRUE(ref.GetBaseName(base));
    EXPECT_EQ(base, "picture");
    EXPECT_TRUE(ref.GetParentPath(parent));
    EXPECT_EQ(parent, "Disk:Folder:");
    EXPECT_EQ(GFileRef::GetFolderPath("/Disk"), "Disk:");
    EXPECT_EQ(ref.GetFolderName(), "Folder");
}

TEST_F(FileRefs, EqualityIgnoresLetterCaseAndCodes) {
    EXPECT_EQ(GFileRef("/a/b/Picture.PNG", 1, 2), GFileRef("/a/b/picture.png"));
    EXPECT_NE(GFileRef("/a/c/picture.png"), GFileRef("/a/b/picture.png"));
}

TEST_F(FileRefs, ResolveRelativeAndDelete) {
    GFileRef ref(folder_);
    EXPECT_TRUE(ref.ResolveRelative(":Folder:picture.png"));  // a leading colon is not doubled
    EXPECT_EQ(ref.Path(), folder_ / "Folder" / "picture.png");
    uint64_t size = 0;
    EXPECT_TRUE(ref.GetSize(size));
    EXPECT_EQ(size, 3u);
    GFileRef unchanged(folder_);
    EXPECT_FALSE(unchanged.ResolveRelative("Folder:missing.png"));
    EXPECT_FALSE(unchanged.ResolveRelative("Folder/../../etc"));  // never climbs out
    EXPECT_EQ(unchanged.Path(), folder_);
    EXPECT_TRUE(ref.Delete());
    EXPECT_FALSE(ref.Exists());
    EXPECT_TRUE(ref.Delete());  // already gone still counts as deleted
}

TEST_F(FileRefs, PathsUrlsAndNewFiles) {
    GFileRef ref;
    EXPECT_TRUE(ref.FromPath((folder_ / "Folder").string()));
    EXPECT_TRUE(ref.FromURLString("file://" + (folder_ / "Folder" / "picture%2Epng").string()));
    EXPECT_EQ(ref.Path(), folder_ / "Folder" / "picture.png");
    EXPECT_FALSE(ref.FromURLString("http://example.invalid/x"));
    EXPECT_TRUE(ref.FromPosixPathForNewFile((folder_ / "new.txt").string()));
    EXPECT_FALSE(ref.Exists());
    EXPECT_FALSE(ref.FromPosixPathForNewFile((folder_ / "nofolder" / "new.txt").string()));
}

TEST_F(FileRefs, SystemFoldersFollowXdg) {
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    GFileRef caches;
    EXPECT_TRUE(caches.FromFolder(GFolderKind::kCaches));
    EXPECT_EQ(caches.Path(), folder_);
    EXPECT_TRUE(caches.FromFolder(GFolderKind::kCaches, "Folder"));
    EXPECT_EQ(caches.Path(), folder_ / "Folder");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_FALSE(GExecutablePath().empty());
}

}  // namespace
