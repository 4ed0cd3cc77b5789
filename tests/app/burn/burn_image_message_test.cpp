// The message after a burn to a disc image: it names the image's folder,
// and its button asks the file manager to show the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/burn/burn_strings.h"
#include "app/burn/burn_window_host.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/file_manager.h"

namespace {

namespace appkit = platform::appkit;

class DiscImageMessageTest : public testing::Test {
protected:
    void SetUp() override {
        appkit::setAlertRunner([this](const appkit::AlertContent& alert) {
            alerts.push_back(alert);
            const int answer = answers.empty() ? appkit::kAlertFirstButton : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        });
        appkit::setFileManagerSeam([this](const std::vector<std::string>& uris) {
            shown.push_back(uris);
            return fileManagerAnswers;
        });
    }
    void TearDown() override {
        appkit::setAlertRunner(nullptr);
        appkit::setFileManagerSeam(nullptr);
    }

    const std::filesystem::path image{"/srv/audio/Disc Images/Disc.bin"};
    SvBurnWindowHost host;
    std::vector<appkit::AlertContent> alerts;
    std::vector<int> answers;
    std::vector<std::vector<std::string>> shown;
    bool fileManagerAnswers = true;
};

TEST_F(DiscImageMessageTest, NamesTheFolderAndOkAsksNothingMore) {
    host.showDiscImageSaved(image);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "The disc image \"Disc.bin\" was saved in the folder \"/srv/audio/Disc Images\".");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK", "Show in File Manager"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(DiscImageMessageTest, ShowButtonAsksTheFileManagerForTheImage) {
    answers = {appkit::kAlertFirstButton + 1};
    host.showDiscImageSaved(image);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::vector<std::string>{"file:///srv/audio/Disc%20Images/Disc.bin"});
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(DiscImageMessageTest, AFileManagerThatCannotBeReachedIsReported) {
    answers = {appkit::kAlertFirstButton + 1};
    fileManagerAnswers = false;
    host.showDiscImageSaved(image);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].message, "The folder cannot be shown.");
    EXPECT_EQ(alerts[1].informative,
              "No file manager could be reached. The disc image is in the folder \"/srv/audio/Disc Images\".");
}

}  // namespace
