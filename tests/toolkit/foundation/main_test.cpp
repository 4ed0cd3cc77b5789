#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"

namespace {

namespace fs = std::filesystem;

// Each test starts the one main object afresh in its own XDG folders.
class ToolkitStart : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("toolkit-start-" + std::to_string(::getpid()));
        fs::create_directories(home_);
        setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home_ / "shared").c_str(), 1);
        GMain::Instance()->Stop();
    }
    void TearDown() override {
        GMain::Instance()->Stop();
        unsetenv("XDG_CACHE_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DATA_DIRS");
        fs::remove_all(home_);
    }
    static fs::path ResourceFolder() { return GResourceFolder(); }
    fs::path home_;
};

TEST_F(ToolkitStart, LoadsOnlyBundlesWithTheLookupFunctionInOrder) {
    GMain* main = GMain::Instance();
    ASSERT_TRUE(main->Start(nullptr, "Senvola", nullptr, nullptr));
    ASSERT_EQ(main->Bundles().size(), 2u);
    EXPECT_EQ(main->Bundles()[0].path.filename(), "a_first.res");
    EXPECT_EQ(main->Bundles()[1].path.filename(), "b_second.res");
    // The bundle without the function was unloaded again.
    const fs::path silent = ResourceFolder() / "c_silent.res";
    ASSERT_TRUE(fs::exists(silent));
    EXPECT_EQ(dlopen(silent.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    const GResFormat* record = nullptr;
    ASSERT_TRUE(GGetResource("knob", &record));
    EXPECT_EQ(record->GetLength(), 3u);  // the first bundle's record wins
    ASSERT_TRUE(GGetResource("second-only", &record));
    EXPECT_EQ(record->GetData()[0], 4);
    const GResFormat* untouched = &GNullResFormat();
    record = untouched;
    EXPECT_FALSE(GGetResource("nobody-knows", &record));
    EXPECT_EQ(record, untouched);

    // Records stay readable after the stop: bundles are forgotten, not unloaded.
    ASSERT_TRUE(GGetResource("knob", &record));
    EXPECT_TRUE(main->Stop());
    EXPECT_TRUE(main->IsStopped());
    EXPECT_TRUE(main->Bundles().empty());
    EXPECT_EQ(record->GetData()[2], 3);
    EXPECT_FALSE(GGetResource("knob", &record));
    EXPECT_TRUE(main->Stop());
}

TEST_F(ToolkitStart, SecondStartChangesNothing) {
    GMain* main = GMain::Instance();
    ASSERT_TRUE(main->Start(nullptr, "Senvola", nullptr, nullptr));
    EXPECT_STREQ(main->GetInitInfo().applicationName, "Senvola");
    EXPECT_TRUE(main->Start(nullptr, "Other", nullptr, nullptr));
    EXPECT_STREQ(main->GetInitInfo().applicationName, "Senvola");
    EXPECT_EQ(main->Bundles().size(), 2u);
    EXPECT_EQ(main->IndexFile().Path(), home_ / "cache" / "Cantrix" / "Senvola.idx");
    EXPECT_EQ(main->DatabaseFile().Path(), home_ / "cache" / "Cantrix" / "Senvola.db");
    EXPECT_TRUE(fs::is_directory(home_ / "cache" / "Cantrix"));
}

TEST_F(ToolkitStart, UserImagesAreNamedByFolderAndNumber) {
    const fs::path user = home_ / "data" / "Cantrix" / "Image";
    const fs::path shared = home_ / "shared" / "Cantrix" / "Image";
    fs::create_directories(user);
    fs::create_directories(shared);
    for (const char* name : {"007.png", "12.png", "7.png", "logo.png", "notes.txt"}) std::ofstream(user / name) << "x";
    std::ofstream(shared / "12.png") << "y";
    std::ofstream(shared / "13.png") << "y";
    GMain* main = GMain::Instance();
    ASSERT_TRUE(main->Start(nullptr, "Senvola", nullptr, "Image"));
    const auto& images = main->UserImages();
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images.at("Image_7"), user / "007.png");  // the first one met wins
    EXPECT_EQ(images.at("Image_12"), user / "12.png");  // the user's folder comes first
    EXPECT_EQ(images.at("Image_0"), user / "logo.png");
    EXPECT_EQ(images.at("Image_13"), shared / "13.png");
}

TEST(InitInfo, FieldsAreCutAndTerminated) {
    GInitInfo info;
    EXPECT_STREQ(info.resourceFolderName, "Res");
    EXPECT_STREQ(info.imageFolderName, "Image");
    const std::string longName(400, 'n');
    info.SetApplicationName(longName.c_str());
    EXPECT_EQ(std::strlen(info.applicationName), 255u);
    info.SetImageFolderName(nullptr);
    EXPECT_STREQ(info.imageFolderName, "");
    EXPECT_STREQ(GGetToolkitVersionString(), "Tavora2 2.20 May 15 2008 / 10:57:53");
    EXPECT_EQ(GGetToolkitVersionString(), GGetToolkitVersionString());
    EXPECT_EQ(GGetToolkitVersion(), 220);
}

}  // namespace
