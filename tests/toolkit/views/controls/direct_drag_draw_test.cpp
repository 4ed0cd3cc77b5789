// The direct-draw contract of views and controls: a view that answers
// UseDirectDragDraw is drawn during the root's drag feedback by its own
// content alone, without its subtree, and a control that answers it draws
// without first taking the pixels under it; the default answer (false)
// gets the whole subtree and the captured background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control.h"

namespace {

using Strings = std::vector<std::string>;

class DrawingControl : public GControl {
public:
    DrawingControl(GView* parent, const Rect& frame, bool direct, Strings& log)
        : GControl(parent, 5, frame, 7, 0, 0, 1, 1), direct_(direct), log_(log) {}
    bool UseDirectDragDraw() const override { return direct_; }
    void Draw(GPort*) override { log_.push_back(GetBackgroundImage() ? "control:with background" : "control:direct"); }

private:
    bool direct_;
    Strings& log_;
};

struct Fixture {
    CRecordingHost host;
    CRecordingRoot root{120, 80};
    Strings log;
    GRP<GImage> picture = GImage::CreateBlank(120, 80, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(picture);
    GControl* control;
    explicit Fixture(bool direct) {
        control = new DrawingControl(&root, {10, 10, 60, 50}, direct, log);
        new CLoggingView(control, 6, {20, 20, 30, 30}, &log, "child");
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
    // What the root's drag feedback draws of the control.
    Strings DrawDragFeedback() {
        log.clear();
        const GView::Rect area(0, 0, 120, 80);
        EXPECT_EQ(root.RenderViews(port.Get(), &area, control, true), 1);
        return log;
    }
};

TEST(DirectDragDraw, ViewsAndControlsAnswerFalseUnlessTheyAskForIt) {
    CRecordingRoot root{50, 50};
    auto* plain = new CLoggingView(&root, 1, {0, 0, 10, 10}, nullptr, "plain");
    EXPECT_FALSE(plain->UseDirectDragDraw());
    Strings log;
    auto* control = new DrawingControl(&root, {0, 0, 5, 5}, false, log);
    EXPECT_FALSE(control->UseDirectDragDraw());
}

TEST(DirectDragDraw, ADirectViewIsDrawnAloneWithoutTakingThePixelsUnderIt) {
    Fixture direct(true);
    EXPECT_EQ(direct.DrawDragFeedback(), (Strings{"control:direct"}));
    Fixture tree(false);
    EXPECT_EQ(tree.DrawDragFeedback(), (Strings{"control:with background", "child:Draw"}));
    // The background taken for one drawing is let go after it.
    EXPECT_FALSE(tree.control->GetBackgroundImage());
}

}  // namespace
