#include "app/window/controller/docw_transport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A player that records the calls and keeps its playing flag as a real one would.
struct RecordingTransport : SvDocwTransport {
  bool playing = false;
  std::vector<std::string> calls;
  bool isPlaying() const override { return playing; }
  void doPlayStart() override {
    calls.push_back("start");
    playing = true;
  }
  void doPlayStop() override {
    calls.push_back("stop");
    playing = false;
  }
  void doDiscStart() override { calls.push_back("discStart"); }
  void doJumpToLastPlayStart() override { calls.push_back("jumpToLastStart"); }
};

TEST(DocwTransportTest, PlayAndStopButtonsFollowThePlayersState) {
  struct Case {
    const char* name;
    bool playing;
    void (*press)(SvDocwTransport&);
    std::vector<std::string> calls;
    bool playingAfter;
  };
  const Case cases[] = {
      {"play while stopped starts", false, [](SvDocwTransport& t) { SvDocw_PlayButton(t); }, {"start"}, true},
      {"play while playing restarts from the last start", true, [](SvDocwTransport& t) { SvDocw_PlayButton(t); },
       {"jumpToLastStart"}, true},
      {"stop while playing only stops", true, [](SvDocwTransport& t) { SvDocw_StopButton(t); }, {"stop"}, false},
      {"stop while stopped returns to the disc start", false, [](SvDocwTransport& t) { SvDocw_StopButton(t); },
       {"stop", "discStart"}, false},
      {"toggle while stopped starts", false, [](SvDocwTransport& t) { SvDocw_PlayToggle(t); }, {"start"}, true},
      {"toggle while playing stops", true, [](SvDocwTransport& t) { SvDocw_PlayToggle(t); }, {"stop"}, false},
  };
  for (const Case& c : cases) {
    RecordingTransport transport;
    transport.playing = c.playing;
    c.press(transport);
    EXPECT_EQ(transport.calls, c.calls) << c.name;
    EXPECT_EQ(transport.playing, c.playingAfter) << c.name;
  }
}

TEST(DocwTransportTest, StopTwiceStopsThenReturnsToTheDiscStart) {
  RecordingTransport transport;
  SvDocw_PlayButton(transport);
  SvDocw_StopButton(transport);
  SvDocw_StopButton(transport);
  EXPECT_EQ(transport.calls, (std::vector<std::string>{"start", "stop", "stop", "discStart"}));
  // The play button shows "on" after a press also when it restarted.
  EXPECT_TRUE(SvDocw_PlayButton(transport));
  EXPECT_TRUE(SvDocw_PlayButton(transport));
}

TEST(DocwTransportTest, ToolbarItemsAreEnabledByTheirDocumentCommands) {
  const std::set<std::string> possible = {"docCommand_burnDisc", "docCommand_regionInfo"};
  std::vector<std::string> asked;
  auto command = [&](const std::string& name) {
    asked.push_back(name);
    return possible.count(name) != 0;
  };
  struct Case {
    const char* identifier;
    bool enabled;
  };
  const Case cases[] = {
      {"ToolbarItem_customize", true},       {"ToolbarItem_burn", true},
      {"ToolbarItem_regionInfo", true},      {"ToolbarItem_clipRegion", false},
      {"ToolbarItem_normalizeRegion", false}, {"ToolbarItem_bounceRegion", false},
      {"ToolbarItem_bounceMix", false},      {"ToolbarItem_saveDoc", false},
      {"SomethingElse", false},              {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SvDocw_ValidateToolbarItem(c.identifier, command), c.enabled) << c.identifier;
  // The customize item and unknown identifiers ask no command.
  EXPECT_EQ(asked, (std::vector<std::string>{"docCommand_burnDisc", "docCommand_regionInfo",
                                             "docCommand_checkRegionClipping", "docCommand_normalizeRegion",
                                             "docCommand_bounceRegion"}));
  EXPECT_FALSE(SvDocw_ValidateToolbarItem("ToolbarItem_burn", nullptr));
}

TEST(DocwTransportTest, ToolbarActionsNameTheirCommands) {
  EXPECT_EQ(SvDocw_CommandOfToolbarAction("toolbarItem_burn:"), "docCommand_burnDisc");
  EXPECT_EQ(SvDocw_CommandOfToolbarAction("toolbarItem_bounceMix:"), "docCommand_bounceDisc");
  EXPECT_EQ(SvDocw_CommandOfToolbarAction("toolbarItem_clipMix:"), "docCommand_checkDiscClipping");
  EXPECT_EQ(SvDocw_CommandOfToolbarAction("toolbarItem_saveDoc:"), "");
  EXPECT_EQ(SvDocw_CommandOfToolbarAction("ToolbarItem_inspector:"), "");
}

}  // namespace
