// The factory's goniometers: each registered at its frame and bound to its
// parameter, on its own picture, with its trace rectangle and the scale
// lines "L", "M" and "R" under the keys 0, 1 and 2, and switched on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

using Creator = GFXGonioMeter* (GFXCreate::*)(long, long, long, long);

struct Line {
    GGeoPoint<float> from, to;
    GGeoRect<float> box;
};

struct GonioCase {
    const char* name;
    Creator create;
    long width, height;
    GGeoRect<float> trace;
    Line lines[3];
};

// Each picture is cached at a size of its own, so the size tells which one
// the view shows.
const GonioCase kCases[] = {
    {"stereo", &GFXCreate::CreateGonioMeter, 259, 225, {21, 6, 255, 203},
     {{{22, 6}, {255, 204}, {31, 32, 39, 40}}, {{138, 20}, {138, 204}, {135, 7, 144, 16}},
      {{255, 6}, {21, 203}, {240, 32, 247, 40}}}},
    {"surround 1", &GFXCreate::CreateSurroundGonio1, 290, 288, {27, 12, 282, 267},
     {{{27, 12}, {281, 267}, {38, 49, 50, 59}}, {{153, 42}, {154, 267}, {148, 18, 160, 28}},
      {{281, 12}, {27, 267}, {260, 49, 271, 59}}}},
    {"surround 2", &GFXCreate::CreateSurroundGonio2, 290, 288, {27, 12, 282, 267},
     {{{27, 12}, {281, 267}, {38, 49, 50, 59}}, {{153, 42}, {154, 267}, {148, 18, 160, 28}},
      {{281, 12}, {27, 267}, {260, 49, 271, 59}}}},
    {"surround 3", &GFXCreate::CreateSurroundGonio3, 290, 288, {27, 12, 282, 267},
     {{{27, 12}, {281, 267}, {38, 49, 50, 59}}, {{153, 42}, {154, 267}, {148, 18, 160, 28}},
      {{281, 12}, {27, 267}, {260, 49, 271, 59}}}},
    {"surround 4", &GFXCreate::CreateSurroundGonio4, 290, 288, {27, 12, 282, 267},
     {{{27, 12}, {281, 267}, {38, 49, 50, 59}}, {{153, 42}, {154, 267}, {148, 18, 160, 28}},
      {{281, 12}, {27, 267}, {260, 49, 271, 59}}}},
    {"upper half", &GFXCreate::CreateSurroundGonioTop, 290, 140, {27, 13, 281, 135},
     {{{27, 12}, {281, 135}, {33, 37, 52, 47}}, {{154, 32}, {154, 135}, {150, 18, 161, 25}},
      {{281, 12}, {27, 135}, {255, 37, 275, 47}}}},
    {"lower half", &GFXCreate::CreateSurroundGonioBottom, 290, 160, {27, 4, 282, 127},
     {{{27, 4}, {281, 126}, {33, 93, 52, 104}}, {{154, 4}, {154, 112}, {150, 116, 161, 125}},
      {{281, 4}, {27, 126}, {255, 93, 275, 104}}}},
};

class FactoryGonioMetersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("uv_fx_graph_goniometer", 259, 225);
        CacheImage("uv_ruk5_graph_surmulti_gonio_1", 290, 288);
        CacheImage("uv_ruk5_graph_surmulti_gonio_2t", 290, 140);
        CacheImage("uv_ruk5_graph_surmulti_gonio_2b", 290, 160);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-gonio-meters-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_F(FactoryGonioMetersTest, EachVariantHasItsPictureTraceAndScaleLines) {
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  long id = 20;
                  for (const GonioCase& c : kCases) {
                      SCOPED_TRACE(c.name);
                      GFXGonioMeter* meter = (factory.*c.create)(id, kPan, 7, 9);
                      ASSERT_NE(meter, nullptr);
                      EXPECT_EQ(meter->GetFrame(), GView::Rect(7, 9, 7 + c.width, 9 + c.height));
                      EXPECT_EQ(factory.GetControl(id), meter);
                      EXPECT_EQ(meter->GetValueParamId(0), kPan);
                      EXPECT_EQ(meter->GetOption(), 1);
                      const GRP<GImage> picture = meter->GetImage(0);
                      ASSERT_TRUE(picture);
                      EXPECT_EQ(picture->GetWidth(), c.width);
                      EXPECT_EQ(picture->GetHeight(), c.height);
                      EXPECT_EQ(meter->GetTraceRect(), c.trace);
                      EXPECT_TRUE(meter->IsIdleRunning());
                      ASSERT_EQ(meter->GetScaleLines().GetLines().size(), 3u);
                      const char* labels[] = {"L", "M", "R"};
                      for (long key = 0; key < 3; ++key) {
                          const GFXGonioMeter::TLine* line = meter->FindScaleLine(key);
                          ASSERT_NE(line, nullptr) << key;
                          EXPECT_EQ(line->GetLabel(), labels[key]);
                          EXPECT_EQ(line->GetFrom(), c.lines[key].from) << key;
                          EXPECT_EQ(line->GetTo(), c.lines[key].to) << key;
                          EXPECT_EQ(line->GetLabelRect(), c.lines[key].box) << key;
                          EXPECT_EQ(line->GetLineWidth(), 1.0f);
                          EXPECT_EQ(line->GetTextSize(), 11.0f);
                      }
                      ++id;
                  }
              }),
              1);
}

}  // namespace
