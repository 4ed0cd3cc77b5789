// How the bundles are made and how they end: the generator draws the same
// bytes on every run, the embedder refuses a bad manifest without leaving a
// table behind, and a look-up after the bundle's exit-time destructors
// finds nothing instead of a destroyed record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/resource-bundles/bundle_fixture.h"

namespace {

namespace fs = std::filesystem;
using bundle_test::ReadBytes;

class BundleBuild : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("bundle-build-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static int Run(const std::vector<std::string>& words) {
        std::string command;
        for (const std::string& word : words) command += "'" + word + "' ";
        command += "2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }
    fs::path folder_;
};

TEST_F(BundleBuild, GeneratorDrawsTheSameBytesOnEveryRun) {
    for (const std::string bundle : {"wendrisk", "hjq", "fx", "kessa"}) {
        const fs::path manifest = bundle_test::ManifestFolder() / (bundle + ".manifest");
        if (!fs::exists(manifest)) continue;
        SCOPED_TRACE(bundle);
        const fs::path first = folder_ / (bundle + "-1"), second = folder_ / (bundle + "-2");
        ASSERT_EQ(Run({bundle_test::GeneratorPath().string(), manifest.string(), first.string()}), 0);
        ASSERT_EQ(Run({bundle_test::GeneratorPath().string(), manifest.string(), second.string()}), 0);
        std::vector<bundle_manifest::Row> rows;
        std::string error;
        ASSERT_TRUE(bundle_manifest::Read(manifest.string(), rows, error)) << error;
        for (const auto& row : rows) {
            const std::vector<uint8_t> a = ReadBytes(first / (row.name + ".png"));
            ASSERT_FALSE(a.empty()) << row.name;
            EXPECT_EQ(a, ReadBytes(second / (row.name + ".png"))) << row.name;
        }
    }
}

TEST_F(BundleBuild, EmbedderRefusesABadManifestAndWritesNoTable) {
    const std::string good = "knob_a | 8x8 | 1x1 | thumb | #808080 | - | test | a\n";
    const fs::path images = folder_ / "images";
    ASSERT_EQ(Run({bundle_test::GeneratorPath().string(), Write("good.manifest", good).string(), images.string()}), 0);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a name given twice", good + "knob_b | 8x8 | 1x1 | thumb | #808080 | - | test | b\n" + good},
        {"a missing picture", good + "knob_missing | 8x8 | 1x1 | thumb | #808080 | - | test | c\n"},
        {"too few fields", "knob_a | 8x8 | 1x1 | thumb\n"},
        {"a size that is no number", "knob_a | 8xq | 1x1 | thumb | #808080 | - | test | a\n"},
        {"a zero grid", "knob_a | 8x8 | 0x1 | thumb | #808080 | - | test | a\n"},
        {"upper-case letters in a name", "Knob_a | 8x8 | 1x1 | thumb | #808080 | - | test | a\n"},
        {"no image at all", "# nothing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path table = folder_ / "table.inc";
        EXPECT_NE(Run({bundle_test::EmbedderPath().string(), Write("bad.manifest", c.text).string(), images.string(),
                       table.string()}),
                  0);
        EXPECT_FALSE(fs::exists(table));
        EXPECT_FALSE(fs::exists(table.string() + ".part"));
    }
    // A damaged picture is refused too.
    std::ofstream(images / "knob_a.png", std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n";
    EXPECT_NE(Run({bundle_test::EmbedderPath().string(), (folder_ / "good.manifest").string(), images.string(),
                   (folder_ / "table.inc").string()}),
              0);
    EXPECT_FALSE(fs::exists(folder_ / "table.inc"));
}

TEST_F(BundleBuild, GeneratorRefusesAnUnknownKind) {
    const fs::path manifest = Write("odd.manifest", "odd_a | 8x8 | 1x1 | sprocket | #808080 | - | test | a\n");
    EXPECT_NE(Run({bundle_test::GeneratorPath().string(), manifest.string(), (folder_ / "odd").string()}), 0);
    EXPECT_FALSE(fs::exists(folder_ / "odd" / "odd_a.png"));
}

// A control part placed outside its tile would be drawn cut off or not at
// all; the generator says which row is wrong and writes no picture for it.
TEST_F(BundleBuild, GeneratorRefusesAControlPartOutsideItsTile) {
    struct Case {
        const char* what;
        const char* row;
    };
    const Case cases[] = {
        {"a bar past the tile's end", "part_a | 40x10 | 1x1 | bar | #808080 | 5,2,41 | test | a"},
        {"a bar across outside the tile", "part_a | 40x10 | 1x1 | bar | #808080 | 11,2,38 | test | a"},
        {"a bar without its extent", "part_a | 40x10 | 1x1 | bar | #808080 | 5 | test | a"},
        {"a ring beyond the tile", "part_a | 20x20 | 1x1 | ring | #808080 | 10,10,6,11 | test | a"},
        {"a ring with no width", "part_a | 20x20 | 1x1 | ring | #808080 | 10,10,6,6 | test | a"},
        {"a thumb box beyond the tile", "part_a | 20x20 | 1x1 | thumb | #808080 | 2,2,21,18 | test | a"},
        {"a thumb box that is no number", "part_a | 20x20 | 1x1 | thumb | #808080 | 2,2,x,18 | test | a"},
        {"a scale of one tick", "part_a | 40x10 | 1x1 | scale | #808080 | 5,2,38,1 | test | a"},
        {"a pop-up arrow on neither side", "part_a | 40x10 | 1x1 | popup | #808080 | middle | test | a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = folder_ / "parts";
        const fs::path manifest = Write("parts.manifest", std::string(c.row) + "\n");
        EXPECT_NE(Run({bundle_test::GeneratorPath().string(), manifest.string(), out.string()}), 0);
        EXPECT_FALSE(fs::exists(out / "part_a.png"));
    }
}

// Plain data that outlives every destructor, for the handler below.
bundle_test::Lookup gExitLookup = nullptr;
char gExitName[128] = {};

// Registered before the bundle is loaded, this handler runs after the
// bundle's exit-time destructors; the exit code says what the look-up found.
void LookUpAtExit() {
    if (gExitLookup == nullptr) _exit(2);
    const GResFormat* record = nullptr;
    const int found = gExitLookup(gExitName, &record);
    _exit(found == 0 && record == nullptr ? 7 : 3);
}

TEST(BundleLifetime, LookupAfterTheBundlesDestructorsFindsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(LookUpAtExit);
            const auto& bundles = bundle_test::Bundles();
            if (bundles.empty() || !bundles.front().getRessource) _exit(4);
            gExitLookup = bundles.front().getRessource;
            std::snprintf(gExitName, sizeof gExitName, "%s", bundles.front().rows.front().name.c_str());
            // While the bundle lives its records are found.
            const GResFormat* record = nullptr;
            if (gExitLookup(gExitName, &record) != 1) _exit(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
