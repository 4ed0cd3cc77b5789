#pragma once
// Test helpers: an attachment that records every code a view offers it and
// refuses the codes it is told to, and a view that records its hooks.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/root_view.h"

class CSpyAttachment : public GAttachment {
public:
    bool HandleNotify(long code, void*) override {
        codes.push_back(code);
        return refused.count(code) == 0;
    }
    std::vector<long> codes;
    std::set<long> refused;
};

// A view that fills its content with one colour and writes its hooks into a
// shared log as "<name>:<hook>".
class CLoggingView : public GView {
public:
    CLoggingView(GView* parent, long id, const Rect& rect, std::vector<std::string>* log, std::string name,
                 GRGB colour = GRGB(255, 255, 0, 0))
        : GView(parent, id, rect), log_(log), name_(std::move(name)), colour_(colour) {}

    void Draw(GPort* port) override {
        Log("Draw");
        port->GIFill::SetColor(colour_);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
    void SetColour(const GRGB& colour) { colour_ = colour; }
    bool handles = false;
    std::vector<long> movedKinds;
    GGeoPoint<long> lastPosition{-1, -1};
    // Runs inside the drag hook (a test may delete the view there).
    std::function<void()> onDrag;

protected:
    bool HandleMouseDown(const GMouseDownEvent& e) override {
        lastPosition = e.GetPosition();
        return Log("MouseDown");
    }
    bool HandleLongClick(const GMouseDownEvent& e) override {
        lastPosition = e.GetPosition();
        return Log("LongClick");
    }
    bool HandleMouseUp(const GMouseUpEvent& e) override {
        lastPosition = e.GetPosition();
        return Log("MouseUp");
    }
    bool HandleMouseDrag(const GMouseDragEvent& e) override {
        lastPosition = e.GetPosition();
        const bool answer = Log("MouseDrag");
        if (onDrag) onDrag();  // may delete this view: touch nothing after it
        return answer;
    }
    bool HandleDoubleClick(const GMouseDownEvent&) override { return Log("DoubleClick"); }
    bool HandleKeyUp(const GKeyUpEvent&) override { return Log("KeyUp"); }
    bool HandleModifiers(const GModifier& m) override { return Log("Modifiers" + std::to_string(m.GetBits())); }
    bool HandleMouseWheel(const GMouseWheelEvent&) override { return Log("MouseWheel"); }
    bool HandleKeyDown(const GKeyDownEvent&) override { return Log("KeyDown"); }
    bool HandleMouseMoved(const Point&, long kind) override {
        movedKinds.push_back(kind);
        return Log("MouseMoved");
    }
    bool HandleMouseOver(long kind) override { return Log("MouseOver" + std::to_string(kind)); }
    void HandleResized() override { Log("Resized"); }
    void HandleScrolled(const Point&) override { Log("Scrolled"); }
    void HandleVisibilityChanged(bool shown) override { Log(shown ? "Shown" : "NotShown"); }

private:
    bool Log(const std::string& what) {
        if (log_) log_->push_back(name_ + ":" + what);
        return handles;
    }
    std::vector<std::string>* log_;
    std::string name_;
    GRGB colour_;
};

// A root that records the cursors its views ask the host for.
class CRecordingRoot : public GBaseView {
public:
    explicit CRecordingRoot(long width = 200, long height = 100) : GBaseView(Info(width, height)) {}
    bool SetHostCursor(long cursor) override {
        cursors.push_back(cursor);
        return true;
    }
    std::vector<long> cursors;

private:
    static TInfo Info(long width, long height) {
        TInfo info;
        info.Set(0, 0, 0, width, height, true, true, true, true, false, false);
        return info;
    }
};
