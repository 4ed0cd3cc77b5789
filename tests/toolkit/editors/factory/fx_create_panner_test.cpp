// The standard factory's panners: the surround panner's field, bindings,
// values, thumbs, separation and speaker buttons for a table of speaker
// layouts, and the smaller binaural panner with thumbs only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_separation.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/values/bitmap_value.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;

constexpr long kPanId = 12;

class FXCreatePannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheImage("uv_sp_thumb_c", 16, 16);
        CacheImage("uv_sp_thumb_l", 16, 14);
        CacheImage("uv_sp_thumb_r", 16, 14);
        for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
            const std::string name = "uv_sp_button_speaker" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            CacheImage(name.c_str(), 14, 14, 6, 1);
        }
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    ZUZCtSurroundPan* BuildSurround(const std::vector<float>& speakers, bool spreadThumbs, long x = 6, long y = 21) {
        ZUZCtSurroundPan* pan = nullptr;
        EXPECT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      pan = factory.CreateSurroundPanGraph(kPanId, kGain, kShape, kLocked, kQuietMenu, kRatio,
                                                           kLongName, kChoice, kPan, kSeven, speakers.data(),
                                                           static_cast<long>(speakers.size()), spreadThumbs, x, y);
                  }),
                  1);
        return pan;
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-panner-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

template <typename T>
T* ChildAs(ZUZCtSurroundPan& pan, long key) {
    return dynamic_cast<T*>(pan.FindChildById(key).Get());
}

TEST_F(FXCreatePannerTest, TheSurroundPannerBindsItsNineValuesOnAFieldAroundItsCentre) {
    ZUZCtSurroundPan* pan = BuildSurround({}, true);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(shell_.GetControl(kPanId), pan);
    EXPECT_EQ(pan->GetFrame(), (GView::Rect{6, 21, 6 + 249, 21 + 249}));
    EXPECT_EQ(pan->ZUZObject::GetName(), "GraphSurroundPan");
    const long parameters[] = {0, kShape, kGain, kLocked, kQuietMenu, kRatio, kLongName, kChoice, kPan, kSeven};
    for (long id = 1; id <= 9; ++id) {
        const GRP<GValue> value = pan->GetValueObject(id);
        ASSERT_TRUE(value) << id;
        EXPECT_EQ(value->GetParameterId(), parameters[id]) << id;
    }

    // One value unit per pixel, y upwards, the centre at pixel (124, 124).
    const GRP<ZUZCoordSystem> field = pan->GetActiveCoordSystem();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetName(), "GraphSurroundPan: CoordSystem[Default]");
    const ZUZPxPoint corner = field->CoToPx({-124, 124}), inside = field->CoToPx({10, 20});
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_FLOAT_EQ(inside.x, 134);
    EXPECT_FLOAT_EQ(inside.y, 104);

    // The thumbs: images, offsets, radius 5, tolerance 10 for the spread.
    struct ThumbCase {
        long key;
        const char* name;
        const char* image;
        GGeoPoint<float> offset;
        float tolerance;
    };
    for (const ThumbCase& c : {ThumbCase{0, "PointC", "uv_sp_thumb_c", {8, 8}, 2},
                               ThumbCase{1, "PointL", "uv_sp_thumb_l", {8, 7}, 10},
                               ThumbCase{2, "PointR", "uv_sp_thumb_r", {8, 7}, 10}}) {
        auto* thumb = ChildAs<ZUZShSrndPanPoint>(*pan, c.key);
        ASSERT_NE(thumb, nullptr) << c.name;
        EXPECT_EQ(thumb->GetName(), c.name);
        ASSERT_TRUE(thumb->GetImage(ZUZShPoint_XY::kImagePoint)) << c.name;
        EXPECT_EQ(thumb->GetImage(ZUZShPoint_XY::kImagePoint)->GetName(), c.image);
        EXPECT_EQ(thumb->GetImageOffset(ZUZShPoint_XY::kImagePoint), c.offset) << c.name;
        EXPECT_EQ(thumb->GetRadius(), 5);
        EXPECT_EQ(thumb->GetPxTolerance(), c.tolerance) << c.name;
        EXPECT_TRUE(thumb->IsSpreadShown()) << c.name;
    }
    EXPECT_NE(ChildAs<ZUZShSrndPanSeparation>(*pan, ZUZCtSurroundPan::kSeparation), nullptr);
    EXPECT_EQ(pan->GetBackShape().arcRadiusR, 100);
    EXPECT_EQ(pan->GetBackShape().arcRadiusL, 103);

    // The values through their models: the direction runs 270 down to -90,
    // the distance 0 to 88, the spread directions angle -+ 90 +- 180 c.
    const auto place = [pan](long id, double norm) {
        const long lo = pan->GetMinValue(id), hi = pan->GetMaxValue(id);
        pan->SetValue(lo + std::lround(norm * (hi - lo)), false, false, true, id, 1);
    };
    place(ZUZCtSurroundPan::kValueAngle, 0.25);
    place(ZUZCtSurroundPan::kValueRadius, 1);
    place(ZUZCtSurroundPan::kValueSpread, 0.75);
    auto* centre = ChildAs<ZUZShSrndPanPointA>(*pan, 0);
    auto* left = ChildAs<ZUZShSrndPanPointB>(*pan, 1);
    const double c = pan->GetNormValue(ZUZCtSurroundPan::kValueSpread);
    const double angle = 270 - 360 * pan->GetNormValue(ZUZCtSurroundPan::kValueAngle);
    const ZUZCoPointXY source = centre->GetCoPosition(), spread = left->GetCoPosition();
    EXPECT_NEAR(std::hypot(source.x, source.y), 88, 1e-3);
    EXPECT_NEAR(std::atan2(source.y, source.x) * 180 / M_PI, angle, 1e-3);
    const double leftDirection = angle - 90 + 180 * c;
    EXPECT_NEAR(spread.x, 88 * std::cos(leftDirection * M_PI / 180), 1e-3);
    EXPECT_NEAR(spread.y, 88 * std::sin(leftDirection * M_PI / 180), 1e-3);
}

// Speakers by exact direction: each gets the first record of its angle
// that the field takes in, on the bit of its place in the caller's list.
TEST_F(FXCreatePannerTest, SpeakerButtonsMatchTheirDirectionsExactly) {
    struct Expected {
        long childId;
        const char* name;
        float px, py;  // where the record puts the button, parent view pixels
        unsigned long bit;
    };
    struct Case {
        std::vector<float> angles;
        std::vector<Expected> buttons;
    };
    const Case cases[] = {
        {{22.5f, -22.5f, 15}, {{6, "Speaker2", 172, 40, 1}, {20, "Speaker16", 88, 40, 2}}},
        // The second 0 finds record 1 taken and the empty records' id 0
        // held by the centre thumb: one button only.
        {{0, 0}, {{4, "Speaker1", 130, 31, 1}}},
        {{-110, 90, 180},
         {{15, "Speaker11", 25, 181, 1}, {10, "Speaker6", 241, 143, 2}, {13, "Speaker9", 130, 259, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ZUZCtSurroundPan* pan = BuildSurround(c.angles, false);
        ASSERT_NE(pan, nullptr);
        const GRP<ZUZCoordSystem> field = pan->GetActiveCoordSystem();
        // Three thumbs at most, the separation, and the buttons.
        EXPECT_EQ(pan->CountChildren(), 2 + c.buttons.size()) << c.angles.size() << " angles";
        for (const Expected& e : c.buttons) {
            auto* button = ChildAs<ZUZShButton_S>(*pan, e.childId);
            ASSERT_NE(button, nullptr) << e.name;
            EXPECT_EQ(button->GetName(), e.name);
            const ZUZPxPoint at = field->CoToPx(button->GetCoPosition());
            EXPECT_FLOAT_EQ(at.x, e.px - 6) << e.name;
            EXPECT_FLOAT_EQ(at.y, e.py - 21) << e.name;
            ASSERT_TRUE(button->GetImage(ZUZShButton_S::kImageFace)) << e.name;
            EXPECT_EQ(button->GetFaceRect(), (GGeoRect<float>{0, 0, 14, 14})) << "sized by its picture";
            const GRP<ZUZValueHandler> handler = button->FindValueHandler(0);
            ASSERT_TRUE(handler);
            auto* bit = dynamic_cast<ZUZVaBitmap*>(handler->GetValue(0).Get());
            ASSERT_NE(bit, nullptr);
            EXPECT_EQ(bit->GetSetMask(), e.bit) << e.name;
            EXPECT_EQ(bit->GetID(), 8);
        }
        shell_.CloseEditor();
    }
}

TEST_F(FXCreatePannerTest, WithoutSpreadThumbsTheCentreThumbShowsNoSpread) {
    ZUZCtSurroundPan* pan = BuildSurround({}, false);
    ASSERT_NE(pan, nullptr);
    EXPECT_FALSE(pan->HasSpreadPoints());
    auto* centre = ChildAs<ZUZShSrndPanPointA>(*pan, 0);
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->IsSpreadShown());
    EXPECT_EQ(centre->GetPartMask(), static_cast<uint32_t>(ZUZShPoint_XY::kPartPoint));
}

TEST_F(FXCreatePannerTest, TheBinauralPannerHasThumbsOnly) {
    ZUZCtSurroundPan* pan = nullptr;
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  pan = factory.CreateBinauralPanGraph(kPanId, kGain, kShape, kLocked, true, 3, 4);
              }),
              1);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->GetFrame(), (GView::Rect{3, 4, 3 + 195, 4 + 195}));
    EXPECT_EQ(pan->ZUZObject::GetName(), "GraphBinauralPan");
    EXPECT_EQ(pan->GetValueObject(2)->GetParameterId(), kGain);
    EXPECT_EQ(pan->GetValueObject(1)->GetParameterId(), kShape);
    EXPECT_EQ(pan->GetValueObject(3)->GetParameterId(), kLocked);
    EXPECT_FALSE(pan->HasValue(ZUZCtSurroundPan::kValueDiversity));
    EXPECT_EQ(pan->CountChildren(), 3u);
    EXPECT_EQ(ChildAs<ZUZShSrndPanPointA>(*pan, 0)->GetImageOffset(0), (GGeoPoint<float>{8, 7}));
    const ZUZPxPoint centre = pan->GetActiveCoordSystem()->CoToPx({0, 0});
    EXPECT_FLOAT_EQ(centre.x, 97);
    EXPECT_FLOAT_EQ(centre.y, 97);
    EXPECT_EQ(pan->GetLineInfoConst(0, 0).GetLineWidth(), 1);
    EXPECT_EQ(pan->GetBackShape().arcRadiusC, 0) << "no arcs";

    // Without a diversity value the background reports whether it drew the
    // sector: none while the source sits at the centre, one further out.
    GRP<GImage> image = GImage::CreateBlank(195, 195, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    const GGeoRect<float> all(0, 0, 195, 195);
    pan->SetValue(pan->GetMinValue(2), false, false, true, 2, 1);
    pan->SetValue((pan->GetMinValue(3) + pan->GetMaxValue(3)) / 4, false, false, true, 3, 1);
    EXPECT_FALSE(pan->DrawBack(*port, all));
    pan->SetValue(pan->GetMaxValue(2), false, false, true, 2, 1);
    EXPECT_TRUE(pan->DrawBack(*port, all));
}

}  // namespace
