// The multi-tap editor's surround panner as its builder makes it: the 61 x
// 61 field around its centre, the parameters on values 1 to 4, the spread
// points only for a stereo input, one speaker switch per known direction
// of the output layout, and the styles of the guide and the arcs.

#include "plugins/delay/multitap/editor/surround_pan_graph_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/surround_pan_parts.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/values/bitmap_value.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

constexpr long kPanId = 12;
constexpr float kLeft = 600, kTop = 180;
// A 5.1 layout as the shell lists it; 60 stands for a direction the
// panner has no place for.
const std::vector<float> kFivePointOne = {-30, 30, 0, 60, -110, 110};

class MultiTapSurroundPanTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("wendrisk_thumb_06", 11, 11);
        CacheImage("wendrisk_thumb_07l", 11, 11);
        CacheImage("wendrisk_thumb_07r", 11, 11);
        CacheImage("wendrisk_thumb_08", 9, 9, 21, 1);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    ZUZCtSurroundPan* Build(const std::vector<float>& speakers, bool stereo, long diversity = kSeven) {
        ZUZCtSurroundPan* pan = nullptr;
        EXPECT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      pan = multitap::CreateSurroundPanGraph(factory, kPanId, kHigh, kPan, kLongName, diversity,
                                                             speakers.data(), static_cast<long>(speakers.size()),
                                                             stereo, kLeft, kTop);
                  }),
                  1);
        return pan;
    }

    fs::path home_ = fs::temp_directory_path() / ("mt-panner-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

template <typename T>
T* ChildAs(ZUZCtSurroundPan& pan, long key) {
    return dynamic_cast<T*>(pan.FindChildById(key).Get());
}

TEST_F(MultiTapSurroundPanTest, TheFieldIs61PixelsAroundItsCentreWithTheParametersOnValuesOneToFour) {
    ZUZCtSurroundPan* pan = Build({}, true);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(shell_.GetControl(kPanId), pan);
    EXPECT_EQ(pan->GetFrame(), (GView::Rect{kLeft, kTop, kLeft + 61, kTop + 61}));
    EXPECT_EQ(pan->ZUZObject::GetName(), "GraphSurroundPan");
    const long parameters[] = {0, kPan, kHigh, kLongName, kSeven};
    for (long id = 1; id <= 4; ++id) {
        const GRP<GValue> value = pan->GetValueObject(id);
        ASSERT_TRUE(value) << id;
        EXPECT_EQ(value->GetParameterId(), parameters[id]) << id;
    }

    // One value unit per pixel, y upwards: the top-left pixel is (-30, 30)
    // and pixel (30, 30) the centre.
    const GRP<ZUZCoordSystem> field = pan->GetActiveCoordSystem();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetName(), "GraphSurroundPan: CoordSystem[Default]");
    for (const auto& [value, px] : {std::pair{ZUZCoPointXY(-30, 30), ZUZPxPoint(0, 0)},
                                    std::pair{ZUZCoPointXY(0, 0), ZUZPxPoint(30, 30)},
                                    std::pair{ZUZCoPointXY(10, -20), ZUZPxPoint(40, 50)}}) {
        const ZUZPxPoint at = field->CoToPx(value);
        EXPECT_FLOAT_EQ(at.x, px.x);
        EXPECT_FLOAT_EQ(at.y, px.y);
    }

    // The distance runs 0 to 25 pixels, the direction 270 down to -90.
    const auto place = [pan](long id, double norm) {
        const long lo = pan->GetMinValue(id), hi = pan->GetMaxValue(id);
        pan->SetValue(lo + std::lround(norm * (hi - lo)), false, false, true, id, 1);
    };
    place(ZUZCtSurroundPan::kValueRadius, 1);
    place(ZUZCtSurroundPan::kValueAngle, 0.3);
    auto* centre = ChildAs<ZUZShSrndPanPointA>(*pan, ZUZCtSurroundPan::kCentreThumb);
    ASSERT_NE(centre, nullptr);
    const ZUZCoPointXY source = centre->GetCoPosition();
    const double angle = 270 - 360 * pan->GetNormValue(ZUZCtSurroundPan::kValueAngle);
    EXPECT_NEAR(std::hypot(source.x, source.y), 25, 1e-3);
    EXPECT_NEAR(std::atan2(source.y, source.x) * 180 / M_PI, angle, 1e-3);
}

TEST_F(MultiTapSurroundPanTest, WithoutADiversityParameterValueFourBindsNothing) {
    ZUZCtSurroundPan* pan = Build({}, false, 0);
    ASSERT_NE(pan, nullptr);
    const GRP<GValue> diversity = pan->GetValueObject(ZUZCtSurroundPan::kValueDiversity);
    EXPECT_TRUE(!diversity || diversity->GetParameterId() == 0);
    ASSERT_TRUE(pan->GetValueObject(ZUZCtSurroundPan::kValueRadius));
    EXPECT_EQ(pan->GetValueObject(ZUZCtSurroundPan::kValueRadius)->GetParameterId(), kHigh);
}

// Only a stereo input has two points to spread; a mono input's centre
// point shows no spread.
TEST_F(MultiTapSurroundPanTest, SpreadPointsOnlyForAStereoInput) {
    for (const bool stereo : {false, true}) {
        ZUZCtSurroundPan* pan = Build(kFivePointOne, stereo);
        ASSERT_NE(pan, nullptr);
        auto* centre = ChildAs<ZUZShSrndPanPointA>(*pan, ZUZCtSurroundPan::kCentreThumb);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->GetName(), "PointC");
        EXPECT_EQ((centre->GetPartMask() & 0x101u) == 0x101u, stereo) << stereo;
        EXPECT_EQ(pan->HasSpreadPoints(), stereo);
        struct Thumb {
            long key;
            const char* name;
            const char* image;
        };
        const Thumb thumbs[] = {{ZUZCtSurroundPan::kCentreThumb, "PointC", "wendrisk_thumb_06"},
                                {ZUZCtSurroundPan::kLeftSpreadThumb, "PointL", "wendrisk_thumb_07l"},
                                {ZUZCtSurroundPan::kRightSpreadThumb, "PointR", "wendrisk_thumb_07r"}};
        for (const Thumb& t : thumbs) {
            auto* thumb = ChildAs<ZUZShSrndPanPoint>(*pan, t.key);
            if (t.key != ZUZCtSurroundPan::kCentreThumb && !stereo) {
                EXPECT_EQ(thumb, nullptr) << t.name;
                continue;
            }
            ASSERT_NE(thumb, nullptr) << t.name;
            EXPECT_EQ(thumb->GetName(), t.name);
            ASSERT_TRUE(thumb->GetImage(ZUZShPoint_XY::kImagePoint)) << t.name;
            EXPECT_EQ(thumb->GetImage(ZUZShPoint_XY::kImagePoint)->GetName(), t.image);
            EXPECT_EQ(thumb->GetImageOffset(ZUZShPoint_XY::kImagePoint), (GGeoPoint<float>{5, 5}));
            EXPECT_EQ(thumb->GetRadius(), 5) << t.name;
            if (t.key != ZUZCtSurroundPan::kCentreThumb) EXPECT_EQ(thumb->GetPxTolerance(), 10) << t.name;
        }
        shell_.CloseEditor();
    }
}

TEST_F(MultiTapSurroundPanTest, EachKnownSpeakerDirectionGetsItsFrameAndPlaceAndAllSwitchesStartOn) {
    struct Expected {
        long speaker;  // place in the layout: the switch's bit
        long frame;
        float px, py;
        const char* name;
    };
    struct Case {
        std::vector<float> angles;
        std::vector<Expected> buttons;
    };
    const Case cases[] = {
        {kFivePointOne,
         {{0, 19, 15, 5, "Speaker -30.0\u00B0"},
          {1, 7, 43, 5, "Speaker 30.0\u00B0"},
          {2, 4, 29, 1, "Speaker 0.0\u00B0"},
          {4, 15, 3, 39, "Speaker -110.0\u00B0"},
          {5, 11, 55, 39, "Speaker 110.0\u00B0"}}},
        // The second speaker at the front finds the front's place taken.
        {{0, 0, -22.5f, 180}, {{0, 4, 29, 1, "Speaker 0.0\u00B0"}, {2, 20, 19, 3, "Speaker -22.5\u00B0"},
                               {3, 13, 29, 57, "Speaker 180.0\u00B0"}}},
        {{60, 100}, {}},
    };
    for (const Case& c : cases) {
        ZUZCtSurroundPan* pan = Build(c.angles, true);
        ASSERT_NE(pan, nullptr);
        const GRP<ZUZCoordSystem> field = pan->GetActiveCoordSystem();
        EXPECT_EQ(pan->CountChildren(), 3 + c.buttons.size()) << "three points and the buttons";
        for (const Expected& e : c.buttons) {
            auto* button = ChildAs<ZUZShButton_S>(*pan, e.frame);
            ASSERT_NE(button, nullptr) << e.name;
            EXPECT_EQ(button->GetName(), e.name);
            const ZUZPxPoint at = field->CoToPx(button->GetCoPosition());
            EXPECT_FLOAT_EQ(at.x, e.px) << e.name;
            EXPECT_FLOAT_EQ(at.y, e.py) << e.name;
            ASSERT_TRUE(button->GetImage(ZUZShButton_S::kImageFace)) << e.name;
            EXPECT_EQ(button->GetImage(ZUZShButton_S::kImageFace)->GetName(), "wendrisk_thumb_08");
            EXPECT_EQ(button->GetFaceRect(), (GGeoRect<float>{0, 0, 9, 9})) << "one tile of the strip";
            const GRP<ZUZValueHandler> handler = button->FindValueHandler(0);
            ASSERT_TRUE(handler);
            auto* bit = dynamic_cast<ZUZVaBitmap*>(handler->GetValue(0).Get());
            ASSERT_NE(bit, nullptr);
            EXPECT_EQ(bit->GetID(), 8);
            EXPECT_EQ(bit->GetSetMask(), 1UL << e.speaker) << e.name;
            EXPECT_EQ(bit->GetBits(), ~0UL) << e.name;
            EXPECT_TRUE(button->IsOn()) << e.name;
        }
        shell_.CloseEditor();
    }
}

// Speaker places are value points of the field: without a coordinate
// system to find them the buttons are refused before any is made.
TEST_F(MultiTapSurroundPanTest, SpeakerButtonsNeedTheFieldsCoordinateSystem) {
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell&, GView* root) {
                  auto* pan = new ZUZCtSurroundPan(root, kPanId, {0, 0, 61, 61}, "GraphSurroundPan");
                  const surround_pan::TSpeakerRecord records[] = {{110, "wendrisk_thumb_08", 11, {55, 39}}};
                  const float angles[] = {110};
                  EXPECT_THROW(surround_pan::AddSpeakerButtons(
                                   *pan, records, angles, 1, ZUZPxPoint(0, 0),
                                   [](const surround_pan::TSpeakerRecord&, size_t) { return std::string("S"); },
                                   {~0UL, 0}),
                               GSystemException);
                  EXPECT_EQ(pan->CountChildren(), 0u);
              }),
              1);
}

TEST_F(MultiTapSurroundPanTest, GuideAndArcStyles) {
    ZUZCtSurroundPan* pan = Build({}, true);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->GetLineInfoConst(0, 0).GetLineColor(), GRGB(100, 0, 0, 0));
    EXPECT_FLOAT_EQ(pan->GetLineInfoConst(0, 0).GetLineWidth(), 1);
    EXPECT_EQ(pan->GetFillInfoConst(0, 0).GetFillColor(), GRGB(50, 0, 0, 0));
    const GRGB blueGrey(0, 111, 130, 151), white(0, 255, 255, 255);
    const GRGB arcs[] = {blueGrey, blueGrey, white, white, blueGrey, blueGrey};
    for (long part = 1; part <= 6; ++part) {
        EXPECT_EQ(pan->GetLineInfoConst(part, 0).GetLineColor(), arcs[part - 1]) << part;
        EXPECT_FLOAT_EQ(pan->GetLineInfoConst(part, 0).GetLineWidth(), 1.5f) << part;
    }
    EXPECT_EQ(pan->GetBackShape().arcRadiusR, 28);
    EXPECT_EQ(pan->GetBackShape().arcRadiusL, 30);
}

}  // namespace
