// The Sound Designer II import follows the user's preferences and, when they
// ask for it, the import dialog's answer.
#include "app/prefs/sd2_import_prefs.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/document/region.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/document/scripted_sd2_dialog.h"
#include "tests/app/document/sd2_fork_fixture.h"
#include "tests/app/document/test_support.h"

namespace {


class Sd2ImportPrefsTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        auto format = doctest::cdFormat(4000);
        format.fileType = 2;
        path = makeAudioFile("Session.sd2", format);
        ASSERT_TRUE(platform::carbon::succeeded(sd2_fixture::sessionFork(true, true).save(path)));
        defaults = std::make_unique<platform::foundation::UserDefaults>(
            std::filesystem::path(testing::TempDir()) / "sd2-import-prefs.plist");
        prefs = std::make_unique<SvPrefsSv2>(defaults.get());
        prefs->resetToDefaults();
        runner = std::make_unique<SvSd2PrefsImportRunner>(*prefs);
        SvSetSd2ImportRunner(runner.get());
        SvSetAlerts(&dialog);
    }
    void TearDown() override {
        SvSetAlerts(nullptr);
        SvSetSd2ImportRunner(nullptr);
        DocumentTest::TearDown();
    }
    std::vector<std::string> importedNames() {
        SvDocData doc{22050};
        std::vector<std::string> names;
        for (const auto& region : SvRegion::rgnArrayWithPathArray({path}, &doc)) names.push_back(region->name());
        return names;
    }

    std::string path;
    std::unique_ptr<platform::foundation::UserDefaults> defaults;
    std::unique_ptr<SvPrefsSv2> prefs;
    std::unique_ptr<SvSd2PrefsImportRunner> runner;
    DialogAlerts dialog;
};

TEST_F(Sd2ImportPrefsTest, RegionsComeInOnlyWhenThePreferencesAskForThem) {
    prefs->setBoolean(false, "sv_Sd2ShowDialog");
    EXPECT_EQ(importedNames(), std::vector<std::string>{"Session"});
    prefs->setBoolean(true, "sv_Sd2ImportRegions");
    prefs->setBoolean(true, "sv_Sd2ImportPauses");
    SvDocData doc{22050};
    const auto regions = SvRegion::rgnArrayWithPathArray({path}, &doc);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0]->name(), "One");
    EXPECT_EQ(regions[1]->name(), "Two");
    EXPECT_EQ(regions[1]->storedOffsetToPrevRgn(), 500);  // the gap in the file
    EXPECT_FALSE(dialog.opened);
}

TEST_F(Sd2ImportPrefsTest, TheDialogOpensWithThePreferencesAndItsChoiceIsImported) {
    prefs->setBoolean(true, "sv_Sd2ShowDialog");
    prefs->setBoolean(true, "sv_Sd2ImportRegions");
    prefs->setBoolean(true, "sv_Sd2ImportMarkers");
    prefs->setBoolean(true, "sv_Sd2ImportAsTracks");
    SvSd2DialogAnswer answer;
    answer.selectedRows = {1};
    answer.importMarkers = true;
    answer.markersAsTracks = false;
    dialog.answer = answer;
    SvDocData doc{22050};
    const auto regions = SvRegion::rgnArrayWithPathArray({path}, &doc);
    ASSERT_TRUE(dialog.opened);
    EXPECT_FALSE(dialog.opened->importAsFile);
    EXPECT_TRUE(dialog.opened->importMarkers);
    EXPECT_TRUE(dialog.opened->markersAsTracks);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->name(), "Two");
    ASSERT_EQ(regions[0]->audioMarkers().size(), 1u);
    EXPECT_FALSE(regions[0]->audioMarkers()[0]->isTrackStart());  // the dialog chose index points

    dialog.answer.reset();  // cancelled: nothing comes in
    EXPECT_TRUE(importedNames().empty());
}

}  // namespace
