// The alert functions: what each shows (message, informative text, buttons
// in order) and how the button pressed becomes their result.

#include "app/shell/alerts.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/appkit/alert.h"
#include "platform/foundation/string_tables.h"

namespace {

using platform::appkit::AlertContent;
using platform::appkit::kAlertFirstButton;

class AlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::appkit::setAlertRunner([this](const AlertContent& alert) {
      shown.push_back(alert);
      return answer;
    });
  }
  void TearDown() override {
    platform::appkit::setAlertRunner(nullptr);
    platform::foundation::StringTables::shared().setTable(platform::foundation::kStrMessages,
                                                          *platform::foundation::StringTable::parse(""));
  }
  std::vector<AlertContent> shown;
  int answer = kAlertFirstButton;
};

TEST_F(AlertsTest, RunnerAddsWhatIsGivenAndNumbersTheButtons) {
  EXPECT_EQ(SvAlert_Run(std::nullopt, std::nullopt), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].buttons.empty());  // the window shows its one default button
  EXPECT_EQ(shown[0].informative, "");
  EXPECT_EQ(shown[0].style, platform::appkit::AlertStyle::warning);

  const std::pair<int, int> codes[] = {{1000, 1}, {1001, 2}, {1002, 3}, {999, 1}, {0, 1}, {-1000, 1}};
  for (const auto& [code, number] : codes) {
    answer = code;
    EXPECT_EQ(SvAlert_Run(std::string("M"), std::string("I"), std::string("A"), std::nullopt, std::string("C")),
              number)
        << code;
  }
  EXPECT_EQ(shown.back().message, "M");
  EXPECT_EQ(shown.back().informative, "I");
  EXPECT_EQ(shown.back().buttons, (std::vector<std::string>{"A", "C"}));
}

TEST_F(AlertsTest, ShowForFileFillsTheLastPathComponent) {
  SvAlert_ShowForFile("Couldn't open \"%@\".", std::string("/music/Side A/Take 3.wav"));
  SvAlert_ShowForFile("Couldn't open \"%@\".", std::nullopt);
  EXPECT_EQ(shown[0].message, "Couldn't open \"Take 3.wav\".");
  EXPECT_EQ(shown[1].message, "Couldn't open \"%@\".");
  EXPECT_EQ(SvAlert_FillFormat("100%% of \"%@%\"", "x"), "100% of \"x\"");
}

struct FixedAlert {
  const char* name;
  std::function<void()> call;
  const char* message;
  const char* informative;
  std::vector<std::string> buttons;
};

TEST_F(AlertsTest, FixedMessagesShowTheirExactTexts) {
  const FixedAlert table[] = {
      {"BadIsrc", [] { SvAlert_BadIsrc(); }, "The ISRC code entered doesn't conform to the expected format.",
       "Please use 12 characters without spaces or separators.", {"OK"}},
      {"EngineInitFailed", [] { SvAlert_EngineInitFailed(); }, "Error while initializing the Audio Engine!",
       "Senvola will quit now.", {"OK"}},
      {"MissingAuPlugins", [] { SvAlert_MissingAuPlugins(); },
       "This Senvola Document was saved using AU plug-ins that are currently not available.",
       "Do you want to open it without the AU plug-ins?", {"OK", "Cancel"}},
      {"ImportLimit", [] { SvAlert_ImportLimit(); }, "Only the first 200 audio files will be imported",
       "Repeat the process to import additional audio files", {"OK", "Cancel"}},
      {"FileIsOpen", [] { SvAlert_FileIsOpen("Mix.wav"); },
       "The file \"Mix.wav\" is currently open. It can't be replaced. ", "", {}},
      {"MissingAudioFile", [] { SvAlert_MissingAudioFile("Mix.wav"); }, "Couldn't find the audio file \"Mix.wav\".",
       "Do you want to continue loading the document?", {"Continue", "Cancel"}},
      {"PeakUnreadable", [] { SvAlert_PeakUnreadable("Mix.wav"); }, "Couldn't read the Peak of the file \"Mix.wav\"",
       "", {}},
      {"NotNormalizable", [] { SvAlert_NotNormalizable("Mix.wav"); },
       "The file \"Mix.wav\" can't be normalized nondestructively", "", {}},
      {"BounceInitFailed", [] { SvAlert_BounceInitFailed(); },
       "Error initiating the bounce process. Please make sure the size of the bounce file does not exceed 2GB.", "",
       {}},
      {"AskOpenAsMono", [] { SvAlert_AskOpenAsMono("No right channel.", "/in/Voice.L.aif"); }, "No right channel.",
       "Do you want to open the file \"Voice.L.aif\" as a mono file ?", {"Open as mono", "Cancel"}},
  };
  for (const FixedAlert& entry : table) {
    shown.clear();
    entry.call();
    ASSERT_EQ(shown.size(), 1u) << entry.name;
    EXPECT_EQ(shown[0].message, entry.message) << entry.name;
    EXPECT_EQ(shown[0].informative, entry.informative) << entry.name;
    EXPECT_EQ(shown[0].buttons, entry.buttons) << entry.name;
    EXPECT_EQ(shown[0].style, platform::appkit::AlertStyle::warning) << entry.name;
  }
}

TEST_F(AlertsTest, QuestionsAnswerForTheButtonTheyAskAbout) {
  answer = kAlertFirstButton;
  EXPECT_TRUE(SvAlert_MissingAuPlugins());
  EXPECT_TRUE(SvAlert_ImportLimit());
  EXPECT_TRUE(SvAlert_MissingAudioFile("a.wav"));
  EXPECT_FALSE(SvAlert_AskOpenAsMono("m", "/a.wav"));  // "Open as mono"
  answer = kAlertFirstButton + 1;
  EXPECT_FALSE(SvAlert_MissingAuPlugins());
  EXPECT_FALSE(SvAlert_ImportLimit());
  EXPECT_FALSE(SvAlert_MissingAudioFile("a.wav"));
  EXPECT_TRUE(SvAlert_AskOpenAsMono("m", "/a.wav"));  // "Cancel"
  EXPECT_TRUE(SvAlert_Acknowledge());
  shown.clear();
  SvAlert_Nothing();
  EXPECT_TRUE(shown.empty());
}

TEST_F(AlertsTest, ATranslationReplacesTheKey) {
  ASSERT_TRUE(platform::foundation::StringTables::shared().loadTable(
      platform::foundation::kStrMessages,
      "\"Couldn't find the audio file \\\"%@\\\".\" = \"Audiodatei \\\"%@\\\" fehlt.\";\n\"Cancel\" = \"Abbrechen\";"));
  SvAlert_MissingAudioFile("a.wav");
  EXPECT_EQ(shown[0].message, "Audiodatei \"a.wav\" fehlt.");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Continue", "Abbrechen"}));
}

}  // namespace
