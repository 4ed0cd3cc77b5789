// Buttons: latching and momentary clicks on a bitmap value, option-click
// resets, the face reached within the catch tolerance, the image tile for a
// state, and a button positioned by radius and angle.

#include "toolkit/shape-graph/shapes/button.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

struct Speaker {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmBitmap> direct = ZUZVmBitmap::Create(control.Get());
    GRP<ZUZVaBitmap> bits;
    ZUZShButton_S* button = nullptr;

    Speaker() {
        AddControlValue(*control, 8, 0, 255, 0);
        bits = ZUZVaBitmap::Create("", 0, 8, 0x11, direct, 0x4, 0, -1);
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}));
        button = new ZUZShButton_S("Speaker3", root.Get(), 0, 7, GRP<ZUZValue>(bits.Get()), {100, 100});
        button->SetFaceRect({-6, -6, 6, 6});
        button->UpdateValueRect();
    }
    void Press() { button->OnZUZBeginAction(Face(), {100, 100}); }
    void Release() { button->OnZUZEndAction(Face(), {100, 100}, true); }
    ZUZHotSpot Face() const { return ZUZHotSpot(GRP<ZUZObject>(button), ZUZShButton_S::kPartFace, 8); }
};

TEST(ShapeGraphButton, LatchingAndMomentary) {
    Speaker s;
    s.Press();
    EXPECT_TRUE(s.button->IsOn()) << "on at the press";
    s.Release();
    EXPECT_TRUE(s.button->IsOn()) << "a latching button stays on";
    EXPECT_EQ(s.control->GetValue(8), 0x4);
    s.Press();
    EXPECT_TRUE(s.button->IsOn()) << "off only at the release";
    s.Release();
    EXPECT_FALSE(s.button->IsOn());

    s.button->SetToggle(0);
    s.Press();
    EXPECT_TRUE(s.button->IsOn());
    s.Release();
    EXPECT_FALSE(s.button->IsOn()) << "a momentary button is on while pressed";
}

TEST(ShapeGraphButton, OptionAloneResets) {
    Speaker s;
    s.Press();
    s.Release();
    s.button->OnZUZModifierClick(s.Face(), {}, Keys(true, true));
    EXPECT_TRUE(s.button->IsOn()) << "option with shift";
    s.button->OnZUZModifierClick(s.Face(), {}, Keys(true));
    EXPECT_FALSE(s.button->IsOn());
}

TEST(ShapeGraphButton, FaceWithinTheToleranceAndStateTiles) {
    Speaker s;
    struct Case {
        double x, y;
        bool hit;
    };
    // Face 12 x 12 around (100, 100), tolerance 2, edges included.
    for (const Case& c : {Case{100, 100, true}, Case{108, 100, true}, Case{108.5, 100, false},
                          Case{92, 92, true}, Case{91.5, 100, false}}) {
        EXPECT_EQ(s.button->HitTest({c.x, c.y}), c.hit) << c.x << ", " << c.y;
    }
    EXPECT_EQ(s.button->OnZUZTestAction({100, 100}).valueId, 8);

    ZUZShButton_S bare("empty", nullptr, 0, 0, GRP<ZUZValue>(s.bits.Get()), {0, 0});
    EXPECT_FALSE(bare.HitTest({0, 0})) << "no face, no hit";

    EXPECT_FALSE(s.button->GetStateFrame(0).has_value());
    EXPECT_EQ(s.button->GetStateFrame(0xf0), (ZUZShButton_S::TFrame{0, 0}));
    s.Press();
    EXPECT_EQ(s.button->GetStateFrame(0xf0fff0), (ZUZShButton_S::TFrame{5, 1})) << "selected, clicked, on";
}

TEST(ShapeGraphButton, PolarButtonsSitOnTheirValues) {
    Speaker s;
    const GRP<ZUZVmRational> linear = ZUZVmRational::Create(s.control.Get(), 0, 1);
    AddControlValue(*s.control, 1, 0, 10000);
    AddControlValue(*s.control, 2, 0, 36000);
    const GRP<ZUZVaRational> radius = ZUZVaRational::Create("", 50, 1, 0x11, linear, 100, 0, 100, false, -1);
    const GRP<ZUZVaRational> angle = ZUZVaRational::Create("", 90, 2, 0x11, linear, 360, 270, -90, true, -1);
    auto* polar = new ZUZShButtonA("Speaker1", s.root.Get(), 0, 9, GRP<ZUZValue>(s.bits.Get()),
                                   GRP<ZUZValue>(radius.Get()), GRP<ZUZValue>(angle.Get()));
    polar->SetFaceRect({-6, -6, 6, 6});
    polar->UpdateValueRect();
    EXPECT_NEAR(polar->GetCoPosition().x, 0, 1e-4);
    EXPECT_NEAR(polar->GetCoPosition().y, 50, 1e-4);
    EXPECT_FALSE(polar->SetCoPosition({-30, 0}).IsEmpty());
    EXPECT_NEAR(radius->GetValue(), 30, 1e-2);
    EXPECT_NEAR(angle->GetValue(), 180, 1e-2);
}

}  // namespace
