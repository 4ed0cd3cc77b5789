// How a control draws outside the update pass: the port and the picture of
// what lies under it that it holds from press to release, drawing at once,
// and the binding that its value messages carry.

#include "toolkit/views/controls/control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/foundation/main.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr GRGB kGrey(255, 128, 128, 128);
constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 255, 0);

GRGB At(const GImage& image, long x, long y) {
    GRGB c;
    EXPECT_TRUE(image.GetPixel(x, y, c)) << x << "," << y;
    return c;
}

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

// A switch 40 x 20: red at values above 50, green below; it notes what lay
// under it each time it drew.
class TestSwitch : public GControl {
public:
    TestSwitch(GView* parent, long id, const Rect& frame, long senderId)
        : GControl(parent, id, frame, senderId, 0, 0, 100, 1) {}
    GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }
    void Draw(GPort* port) override {
        const GRP<GImage>& under = GetBackgroundImage();
        underAtDraw.push_back(under ? At(*under, 0, 0) : GRGB(0, 1, 2, 3));
        port->GIFill::SetColor(GetValue(0) > 50 ? kRed : kGreen);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
    std::vector<GRGB> underAtDraw;
};

// A 200 x 100 root: grey background, a switch (view 5, sender 7) at
// (10, 10) - (50, 30).
struct SwitchFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* background = new CLoggingView(&root, 9, {0, 0, 200, 100}, nullptr, "bg", kGrey);
    TestSwitch* control = new TestSwitch(&root, 5, {10, 10, 50, 30}, 7);
    SwitchFixture() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        root.RedrawAll();
        control->underAtDraw.clear();
        GControl::SetCurrentHotSpot({0, 0});
    }
};

TEST(ControlDrawing, APressHoldsAPortAndWhatLiesUnderTheControlUntilTheRelease) {
    SwitchFixture f;
    EXPECT_EQ(f.control->GetTrackingPort(), nullptr) << "no press, no port";
    f.root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
    EXPECT_TRUE(f.root.IsPortAcquired());
    EXPECT_NE(f.control->GetTrackingPort(), nullptr);
    ASSERT_TRUE(f.control->GetBackgroundImage());
    // Rendered without the control itself: the background's grey, at the
    // control's own size.
    EXPECT_EQ(At(*f.control->GetBackgroundImage(), 0, 0), kGrey);
    EXPECT_EQ(At(*f.control->GetBackgroundImage(), 39, 19), kGrey);
    EXPECT_EQ(f.control->GetBackgroundImage()->GetWidth(), 40);
    GRP<GImage> copy = f.control->CreateBackgroundImage();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), f.control->GetBackgroundImage().Get());
    EXPECT_EQ(At(*copy, 5, 5), kGrey);
    f.root.OnHostMouseUp(GMouseUpEvent(Mouse(20, 20)));
    EXPECT_FALSE(f.root.IsPortAcquired());
    EXPECT_FALSE(f.control->GetBackgroundImage());
    EXPECT_EQ(f.control->GetTrackingPort(), nullptr);
}

TEST(ControlDrawing, AControlGoneOrUnhostedMidPressLetsGoOfThePort) {
    {
        SwitchFixture f;
        f.root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
        delete f.control;
        EXPECT_FALSE(f.root.IsPortAcquired());
        f.root.OnHostMouseUp(GMouseUpEvent(Mouse(20, 20)));
    }
    SwitchFixture f;
    f.root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
    f.root.AttachToHost(static_cast<appkit::ToolkitHost*>(nullptr));
    EXPECT_FALSE(f.root.IsPortAcquired());
    EXPECT_FALSE(f.control->GetBackgroundImage());
}

// During a press a float change shows at once, drawn over what lies
// under the control; outside a press it waits for the update pass.
TEST(ControlDrawing, AFloatChangeDuringAPressShowsAtOnce) {
    SwitchFixture f;
    const GImage& screen = *f.root.GetScreenImage();
    EXPECT_EQ(At(screen, 20, 20), kGreen);
    f.root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
    f.control->underAtDraw.clear();
    EXPECT_TRUE(f.control->SetValueFloat(80.0f, true, false, false, 0));
    EXPECT_EQ(At(screen, 20, 20), kRed) << "drawn before any update pass";
    EXPECT_EQ(At(screen, 9, 9), kGrey) << "only the control's area";
    ASSERT_FALSE(f.control->underAtDraw.empty());
    EXPECT_EQ(f.control->underAtDraw.back(), kGrey) << "over what lies under it";
    f.root.OnHostMouseUp(GMouseUpEvent(Mouse(20, 20)));

    EXPECT_TRUE(f.control->SetValueFloat(10.0f, true, false, false, 0));
    EXPECT_EQ(At(screen, 20, 20), kRed);
    EXPECT_TRUE(f.root.IsUpdatePending());
    f.root.RunUpdate();
    EXPECT_EQ(At(screen, 20, 20), kGreen);
}

TEST(ControlDrawing, TheUpdatePassLendsTheControlThePixelsUnderIt) {
    SwitchFixture f;
    f.control->Invalidate();
    f.root.RunUpdate();
    ASSERT_EQ(f.control->underAtDraw.size(), 1u);
    EXPECT_EQ(f.control->underAtDraw[0], kGrey);
    EXPECT_FALSE(f.control->GetBackgroundImage()) << "let go after drawing";
}

// Moves the port's origin onto another view before it asks what lies under
// it.
class WanderingControl : public GControl {
public:
    WanderingControl(GView* parent, long id, const Rect& frame, const GGeoPoint<float>& elsewhere)
        : GControl(parent, id, frame, id, 0, 0, 100, 1), elsewhere_(elsewhere) {}
    void Draw(GPort* port) override {
        port->SetOrigin(elsewhere_);
        const GRP<GImage>& under = GetBackgroundImage();
        underAtDraw = under ? At(*under, 0, 0) : GRGB(0, 1, 2, 3);
        underSize = under ? under->GetWidth() : 0;
        originAfterAsking = port->GetOrigin();
    }
    GRGB underAtDraw;
    long underSize = 0;
    GGeoPoint<float> originAfterAsking;

private:
    GGeoPoint<float> elsewhere_;
};

// The pixels are copied when the control first asks, from where its drawing
// began, and the port is left as the control set it.
TEST(ControlDrawing, ThePixelsUnderTheControlComeFromWhereItsDrawingBegan) {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    new CLoggingView(&root, 9, {0, 0, 200, 100}, nullptr, "bg", kGrey);
    new CLoggingView(&root, 8, {120, 50, 160, 90}, nullptr, "red", kRed);
    auto* control = new WanderingControl(&root, 5, {10, 10, 50, 30}, {120, 50});
    root.AttachToHost(&host);
    root.Open(true, true, true);
    root.RedrawAll();
    EXPECT_EQ(control->underAtDraw, kGrey) << "not the red view the origin was moved onto";
    EXPECT_EQ(control->underSize, 40);
    EXPECT_EQ(control->originAfterAsking, GGeoPoint<float>(120, 50)) << "the port as the control set it";
    EXPECT_FALSE(control->GetBackgroundImage()) << "let go after drawing";
}

// Fills only its left half, so that its right half shows what lies under
// it; red at values above 50, green below.
class HalfSwitch : public TestSwitch {
public:
    using TestSwitch::TestSwitch;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(GetValue(0) > 50 ? kRed : kGreen);
        port->FillRect({0, 0, GetFrame().Width() / 2, GetFrame().Height()});
    }
};

// A half switch over a background view that logs its drawings, pressed.
struct PressedHalfSwitch {
    explicit PressedHalfSwitch(const GRGB& backgroundColour) {
        background = new CLoggingView(&root, 9, {0, 0, 200, 100}, &log, "bg", backgroundColour);
        control = new HalfSwitch(&root, 5, {10, 10, 50, 30}, 7);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        root.RedrawAll();
        GControl::SetCurrentHotSpot({0, 0});
        root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
    }
    ~PressedHalfSwitch() { root.OnHostMouseUp(GMouseUpEvent(Mouse(20, 20))); }
    long BackgroundDrawings() const { return static_cast<long>(std::count(log.begin(), log.end(), "bg:Draw")); }
    std::vector<uint8_t> Screen() {
        const GRP<GImage>& screen = root.GetScreenImage();
        return std::vector<uint8_t>(screen->GetData(), screen->GetData() + screen->GetBufferLength());
    }
    // The screen as the whole tree draws it.
    std::vector<uint8_t> RedrawnWhole() {
        root.Invalidate();
        root.RunUpdate();
        return Screen();
    }

    std::vector<std::string> log;
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* background = nullptr;
    HalfSwitch* control = nullptr;
};

// The first step of a drag draws the tree under the control; when what it
// drew there is opaque, later steps put those pixels back and draw the
// control alone, pixel for pixel what the whole tree gives.
TEST(ControlDrawing, DragStepsOverOpaquePixelsRedrawTheControlAlone) {
    PressedHalfSwitch f(kGrey);
    f.control->SetValueFloat(80.0f, true, false, false, 0);
    f.log.clear();
    f.control->SetValueFloat(20.0f, true, false, false, 0);
    f.control->SetValueFloat(70.0f, true, false, false, 0);
    EXPECT_EQ(f.BackgroundDrawings(), 0) << "the views under the control are not drawn again";
    const GImage& screen = *f.root.GetScreenImage();
    EXPECT_EQ(At(screen, 20, 20), kRed);
    EXPECT_EQ(At(screen, 45, 20), kGrey);
    const std::vector<uint8_t> alone = f.Screen();
    EXPECT_EQ(alone, f.RedrawnWhole());
}

// What lies under the control may change during a press: the update pass
// that draws the change also takes the new pixels, so the next step shows
// them and not the old ones.
TEST(ControlDrawing, APressTakesThePixelsUnderTheControlAgainAfterTheyChange) {
    PressedHalfSwitch f(kGrey);
    f.control->SetValueFloat(80.0f, true, false, false, 0);
    f.control->SetValueFloat(20.0f, true, false, false, 0);
    f.background->SetColour(kRed);
    f.background->Invalidate();
    f.root.RunUpdate();
    f.log.clear();
    f.control->SetValueFloat(90.0f, true, false, false, 0);
    EXPECT_EQ(f.BackgroundDrawings(), 0);
    EXPECT_EQ(At(*f.root.GetScreenImage(), 45, 20), kRed) << "the new colour under the control";
    const std::vector<uint8_t> alone = f.Screen();
    EXPECT_EQ(alone, f.RedrawnWhole());
}

// Translucent pixels under the control cannot be put back from a copy:
// every step draws the tree under it, as without a press.
TEST(ControlDrawing, DragStepsOverTranslucentPixelsRedrawTheViewsUnderTheControl) {
    PressedHalfSwitch f(GRGB(128, 200, 40, 10));
    f.control->SetValueFloat(80.0f, true, false, false, 0);
    f.log.clear();
    f.control->SetValueFloat(20.0f, true, false, false, 0);
    EXPECT_EQ(f.BackgroundDrawings(), 1);
    const std::vector<uint8_t> step = f.Screen();
    EXPECT_EQ(step, f.RedrawnWhole());
}

// Records the context words of every message.
struct ContextSpy : GListener {
    std::vector<std::vector<int32_t>> words;
    std::vector<long> ids;
    void Message(GChangeMessage& m) override {
        ids.push_back(m.GetId());
        words.push_back({m.GetReference(0), m.GetReference(1), m.GetReference(2), m.GetReference(3)});
    }
};

TEST(ControlMessages, ValueMessagesCarryTheBindingOfTheViewThatSentThem) {
    CRecordingHost host;
    CRecordingRoot root(200, 100);
    GPulseRecord& current = GGetPulseRecord();
    const GPulseRecord saved = current;
    int marker = 0;
    current.main = &marker;
    current.tick = 4242;
    auto* control = new TestSwitch(&root, 5, {10, 10, 50, 30}, 7);
    current = saved;  // later pulses do not change the view's binding
    root.AttachToHost(&host);
    root.Open(true, true, true);
    ContextSpy spy;
    control->AddListener(&spy);
    root.OnHostMouseDown(GMouseDownEvent(Mouse(20, 20)));
    control->SetValue(70, false, true, false, 0, GControl::kMouseEdit);
    root.OnHostMouseUp(GMouseUpEvent(Mouse(20, 20)));
    ASSERT_EQ(spy.ids, (std::vector<long>{-12, 7, 7, -13}));
    const auto mainToken = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&marker)));
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(spy.words[i][2], mainToken);
        EXPECT_EQ(spy.words[i][3], 4242);
    }
    EXPECT_EQ(spy.words[0], (std::vector<int32_t>{0, 0, 0, 0})) << "the edit messages keep the default";
    EXPECT_EQ(spy.words[3], (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
