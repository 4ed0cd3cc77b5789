// Halvoran's and Umbrane's (and Aulvo's) editors as a user meets them: their controls
// where the layout puts them, a picture of the room that follows the Room
// Size fader and the Room Shape slider, the balance slider's two boxes,
// the blank plate in place of Stereo Base on a mono output, and mouse drags
// that reach the reverb engine.

#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/room_picture.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "tests/plugins/reverb/reverb_editor_gui_fixture.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

using reverb_gui::ReverbEditorGui;
using H = CRoomShapeReverbShell;
using U = CDualBandReverbShell;

constexpr const char* kProgram = "plugins_reverb_gui_tests";

struct Place {
    long id;
    long x;
    long y;
};

// Every control of the layout exists, bound to its parameter, at its place.
void ExpectPlaces(CEditorShellBasis& shell, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        GControl* control = shell.GetControl(static_cast<unsigned long>(p.id));
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_NEAR(control->GetFrame().left, p.x, 16) << p.id;
        EXPECT_NEAR(control->GetFrame().top, p.y, 16) << p.id;
    }
}

// The room picture's side for a Room Size step: the fader's position over
// its 79 steps, 100 pixels at the bottom and 200 at the top.
long SideForStep(long step) { return static_cast<long>(static_cast<float>(step) / 79.0f * 100.0f + 100.0f); }

float Walls(GFXTalvenor& picture) {
    return picture.GetPlaneSetPair().GetCurrentPlane()->GetParam(GImgFunctor::kSymmetry);
}

// One block of silence through the shell, which hands pending parameter
// changes to the engine.
void RunBlock(CPlugInShell& shell) {
    std::vector<float> silence(512, 0.0f), left(512), right(512);
    float* ins[2] = {silence.data(), silence.data()};
    float* outs[2] = {left.data(), right.data()};
    TBufferList list{0, 512, ins, outs};
    shell.Process(list);
}

template <typename Shell, int kWidth, int kHeight, int kOutputs>
class RoomEditorGui : public ReverbEditorGui<Shell, kWidth, kHeight, kOutputs> {
protected:
    GFXTalvenor* Picture(long id) { return FindRoomPicture(this->shell_, {id, 0, 0, 0, 0}); }
    // Sets a parameter as the host would and waits for the editor's idle
    // pass to show it.
    void SetAndShow(long index, float value) {
        this->shell_.SetParameter(index, value);
        this->shell_.EditorIdle();
    }
    long Step(long index) { return this->shell_.GetController(index)->GetCurrentStep(); }
};

using HalvoranEditorGui = RoomEditorGui<H, 462, 267, 2>;
using MonoHalvoranEditorGui = RoomEditorGui<H, 462, 267, 1>;

TEST_F(HalvoranEditorGui, ShowsItsControlsAndARoomPictureOfTheDefaults) {
    EXPECT_EQ(shell_.GetEditorSize().width, 462);
    EXPECT_EQ(shell_.GetEditorSize().height, 267);
    EXPECT_EQ(shell_.HasEditor(), 1);
    ExpectPlaces(shell_, {{H::kPreDelaySlider, 14, 30}, {H::kRoomShapeSlider, 14, 73}, {H::kStereoBaseSlider, 14, 116},
                          {H::kInitialDelaySlider, 14, 179}, {H::kSpreadSlider, 14, 222},
                          {H::kRoomSizeFader, 165, 24}, {H::kBalanceSlider, 234, 18}, {H::kHighCutKnob, 165, 172},
                          {H::kDensityKnob, 239, 172}, {H::kReverbTimeKnob, 313, 172}, {H::kMixFader, 399, 67}});
    GFXTalvenor* picture = Picture(H::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFrame().left, 230);
    EXPECT_EQ(picture->GetFrame().top, 55);
    EXPECT_EQ(picture->GetFrame().Width(), 150);
    EXPECT_EQ(picture->GetFrame().Height(), 102);
    // Room Size 10 m is step 9 of the first segment; Room Shape 5 walls.
    EXPECT_EQ(static_cast<long>(picture->GetPlaneSetPair().GetWidth()), SideForStep(9));
    EXPECT_EQ(static_cast<long>(picture->GetPlaneSetPair().GetHeight()), SideForStep(9));
    EXPECT_EQ(Walls(*picture), 5.0f);
    // The balance's default 50 %: half early reflections, half reverb.
    EXPECT_EQ(shell_.GetControl(H::kReflectionShareValue)->GetValueDisplayText(0), "50%");
    EXPECT_TRUE(Drawn(100));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "halvoran-editor"));
}

TEST_F(HalvoranEditorGui, PictureAndBoxesFollowTheParameters) {
    GFXTalvenor* picture = Picture(H::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    struct Case {
        long index;
        float value;
        long side;     // expected picture side, 0: unchanged
        float walls;   // expected walls, 0: unchanged
        const char* reflections;
        const char* reverb;
    };
    const Case cases[] = {
        {H::kRoomSize, 1.0f, 100, 0, nullptr, nullptr},
        {H::kRoomSize, 200.0f, 200, 0, nullptr, nullptr},
        {H::kRoomShape, 7.0f, 0, 7.0f, nullptr, nullptr},
        {H::kRoomShape, 3.0f, 0, 3.0f, nullptr, nullptr},
        {H::kBalance, 30.0f, 0, 0, "70%", "30%"},
        {H::kBalance, 100.0f, 0, 0, "0%", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " = " << c.value);
        SetAndShow(c.index, c.value);
        if (c.side) {
            EXPECT_EQ(static_cast<long>(picture->GetPlaneSetPair().GetWidth()), c.side);
        }
        if (c.walls) {
            EXPECT_EQ(Walls(*picture), c.walls);
        }
        if (c.reflections) {
            EXPECT_EQ(shell_.GetControl(H::kReflectionShareValue)->GetValueDisplayText(0), c.reflections);
            EXPECT_EQ(shell_.GetControl(H::kReverbShareValue)->GetValueDisplayText(0), c.reverb);
        }
    }
    EXPECT_TRUE(Drawn(100));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "halvoran-editor-large-triangle"));
}

TEST_F(HalvoranEditorGui, DraggingTheRoomSizeFaderGrowsThePictureAndTheRoom) {
    GFXTalvenor* picture = Picture(H::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    RunBlock(shell_);
    const int32_t earlyBefore = shell_.GetEngine()->GetTapDelay(0, 0);
    const long stepBefore = Step(H::kRoomSize);
    const QPoint thumb = Thumb(H::kRoomSizeFader);
    Drag(thumb, thumb + QPoint(0, -40));
    ASSERT_GT(Step(H::kRoomSize), stepBefore) << "up is a larger room";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return static_cast<long>(picture->GetPlaneSetPair().GetWidth()) == SideForStep(Step(H::kRoomSize));
    }, 3000));
    EXPECT_GT(static_cast<long>(picture->GetPlaneSetPair().GetWidth()), SideForStep(stepBefore));
    RunBlock(shell_);
    EXPECT_GT(shell_.GetEngine()->GetTapDelay(0, 0), earlyBefore) << "a larger room reflects later";
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "halvoran-editor-after-drag"));
}

TEST_F(MonoHalvoranEditorGui, ShowsABlankPlateInsteadOfStereoBase) {
    EXPECT_EQ(shell_.GetControl(H::kStereoBaseSlider), nullptr);
    // The parameter is still there for the host and the engine.
    float base = -1.0f;
    ASSERT_TRUE(shell_.GetParameter(H::kStereoBase, &base));
    EXPECT_FLOAT_EQ(base, 0.2f);
    ExpectPlaces(shell_, {{H::kPreDelaySlider, 14, 30}, {H::kInitialDelaySlider, 14, 179}, {H::kMixFader, 399, 67}});
    ASSERT_NE(Picture(H::kRoomPicture), nullptr);
    EXPECT_TRUE(Drawn(100));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "halvoran-editor-mono"));
}

// The reduced face, as the host makes it when it asks for Aulvo.
class AulvoShell : public CDualBandReverbShell {
public:
    AulvoShell() : CDualBandReverbShell(true) {}
};

using UmbraneEditorGui = RoomEditorGui<U, 556, 345, 2>;
using MonoAulvoEditorGui = RoomEditorGui<AulvoShell, 556, 345, 1>;

TEST_F(UmbraneEditorGui, ShowsItsControlsAndARoomPictureOfTheDefaults) {
    EXPECT_EQ(shell_.GetEditorSize().width, 556);
    EXPECT_EQ(shell_.GetEditorSize().height, 345);
    EXPECT_EQ(shell_.HasEditor(), 1);
    ExpectPlaces(shell_, {{U::kPreDelaySlider, 11, 42}, {U::kRoomShapeSlider, 11, 85}, {U::kStereoBaseSlider, 11, 128},
                          {U::kInitialDelaySlider, 11, 204}, {U::kSpreadSlider, 11, 249},
                          {U::kCrossoverSlider, 11, 294}, {U::kRoomSizeFader, 168, 34}, {U::kBalanceSlider, 250, 13},
                          {U::kLowRatioFader, 168, 196}, {U::kLowLevelFader, 236, 196}, {U::kHighCutFader, 300, 196},
                          {U::kDensityFader, 364, 196}, {U::kDiffusionFader, 428, 196},
                          {U::kReverbTimeFader, 492, 196}, {U::kDryFader, 432, 34}, {U::kWetFader, 492, 34}});
    GFXTalvenor* picture = Picture(U::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFrame().left, 227);
    EXPECT_EQ(picture->GetFrame().top, 55);
    EXPECT_EQ(picture->GetFrame().Width(), 191);
    EXPECT_EQ(picture->GetFrame().Height(), 121);
    EXPECT_EQ(static_cast<long>(picture->GetPlaneSetPair().GetWidth()), SideForStep(9));
    EXPECT_EQ(Walls(*picture), 5.0f);
    EXPECT_EQ(shell_.GetControl(U::kReflectionShareValue)->GetValueDisplayText(0), "50%");
    SetAndShow(U::kBalance, 30.0f);
    EXPECT_EQ(shell_.GetControl(U::kReflectionShareValue)->GetValueDisplayText(0), "70%");
    EXPECT_EQ(shell_.GetControl(U::kReverbShareValue)->GetValueDisplayText(0), "30%");
    SetAndShow(U::kRoomShape, 4.0f);
    EXPECT_EQ(Walls(*picture), 4.0f);
    EXPECT_TRUE(Drawn(100));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "umbrane-editor"));
}

TEST_F(UmbraneEditorGui, DraggingTheRoomSizeFaderGrowsThePictureAndTheRoom) {
    GFXTalvenor* picture = Picture(U::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    RunBlock(shell_);
    const int32_t earlyBefore = shell_.GetEngine()->GetTapDelay(0, 0);
    const long stepBefore = Step(U::kRoomSize);
    const QPoint thumb = Thumb(U::kRoomSizeFader);
    Drag(thumb, thumb + QPoint(0, -60));
    ASSERT_GT(Step(U::kRoomSize), stepBefore) << "up is a larger room";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return static_cast<long>(picture->GetPlaneSetPair().GetWidth()) == SideForStep(Step(U::kRoomSize));
    }, 3000));
    RunBlock(shell_);
    EXPECT_GT(shell_.GetEngine()->GetTapDelay(0, 0), earlyBefore) << "a larger room reflects later";
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "umbrane-editor-after-drag"));
}

TEST_F(MonoAulvoEditorGui, TheReducedFaceShowsTheSameEditorWithABlankPlateOnMono) {
    ASSERT_TRUE(shell_.IsReducedFace());
    EXPECT_EQ(shell_.GetEditorSize().width, 556);
    EXPECT_EQ(shell_.GetControl(U::kStereoBaseSlider), nullptr);
    ExpectPlaces(shell_, {{U::kPreDelaySlider, 11, 42}, {U::kRoomSizeFader, 168, 34}, {U::kDryFader, 432, 34},
                          {U::kWetFader, 492, 34}, {U::kReverbTimeFader, 492, 196}});
    GFXTalvenor* picture = Picture(U::kRoomPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(static_cast<long>(picture->GetPlaneSetPair().GetWidth()), SideForStep(9));
    EXPECT_TRUE(Drawn(100));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "aulvo-editor-mono"));
}

}  // namespace
