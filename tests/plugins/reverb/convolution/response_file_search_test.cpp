#include "plugins/reverb/convolution/response_file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SearchFixture : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("ir_search_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }
    fs::path File(const fs::path& relative) {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "RIFF";
        return path;
    }
    static fs::path Nested(int levels) {
        fs::path p;
        for (int i = 0; i < levels; ++i) p /= "d" + std::to_string(i);
        return p;
    }
};

TEST_F(SearchFixture, FindsByNameWithTrashLastAndNoLinksFollowed) {
    const fs::path kept = File("b/Hall.wav");
    const fs::path trashed = File("a/.Trash/Hall.wav");
    File("elsewhere/Hall.wav");
    fs::create_directories(root / "search");
    fs::create_directory_symlink(root / "elsewhere", root / "search/linked");
    fs::create_symlink(kept, root / "search/Hall.wav");

    const auto hits = FindResponsesByName(root, "Hall.wav");
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits.back(), trashed);
    EXPECT_NE(std::find(hits.begin(), hits.end(), kept), hits.end());
    EXPECT_TRUE(FindResponsesByName(root / "search", "Hall.wav").empty());  // only links there
    for (const char* name : {"", ".", "..", "../Hall.wav", "b/Hall.wav"})
        EXPECT_TRUE(FindResponsesByName(root, name).empty()) << name;
}

TEST_F(SearchFixture, DepthAndItemLimitsBoundTheWalk) {
    File(Nested(9) / "Deep.wav");
    File(Nested(10) / "Deeper.wav");
    EXPECT_EQ(FindResponsesByName(root, "Deep.wav").size(), 1u);
    EXPECT_TRUE(FindResponsesByName(root, "Deeper.wav").empty());

    const fs::path wide = root / "wide";
    for (int i = 0; i < 50; ++i) File("wide/f" + std::to_string(100 + i) + ".wav");
    File("wide/zz/Target.wav");
    EXPECT_TRUE(FindResponsesByName(wide, "Target.wav", kSearchDepth, 20).empty());
    EXPECT_EQ(FindResponsesByName(wide, "Target.wav", kSearchDepth, 100).size(), 1u);
}

TEST_F(SearchFixture, StoredPathFirstThenTheFolders) {
    const fs::path folder = root / "share/Impulse Responses";
    const fs::path found = File("share/Impulse Responses/Plate/Plate.aiff");
    const fs::path stored = File("moved/Plate.aiff");
    EXPECT_EQ(LocateResponseFile(stored.string(), "Plate.aiff", {folder}), stored);
    const fs::path fifo = root / "fifo.aiff";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Not a regular file, a folder, missing or relative: the folders are searched.
    for (const std::string bad : {fifo.string(), (root / "moved").string(), (root / "gone.aiff").string(),
                                  std::string("moved/Plate.aiff")})
        EXPECT_EQ(LocateResponseFile(bad, "Plate.aiff", {folder}), found) << bad;
    EXPECT_FALSE(LocateResponseFile("", "Missing.aiff", {folder}));
    // The user's own stored path may be a link to the file.
    fs::create_symlink(stored, root / "alias.aiff");
    EXPECT_EQ(LocateResponseFile((root / "alias.aiff").string(), "Plate.aiff", {folder}), root / "alias.aiff");
}

TEST_F(SearchFixture, FoldersComeFromTheXdgDataFolders) {
    fs::create_directories(root / "home/Impulse Responses");
    fs::create_directories(root / "sys/Cantrix/Impulse Responses");
    fs::create_directories(root / "sys/Other/Impulse Responses");
    const std::string dirs = "relative/share:" + (root / "sys").string() + ":" + (root / "none").string();
    ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    const auto folders = ImpulseResponseFolders();
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], root / "home/Impulse Responses");
    EXPECT_EQ(folders[1], root / "sys/Cantrix/Impulse Responses");
}

}  // namespace
