#pragma once
// What the special widgets' tests share: a root on a recording host with a
// flat face behind the widget, a log of the change messages, and presses,
// drags and releases at root points.

#include <vector>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"

namespace specialtest {

using striptest::MakeStrip;

constexpr GRGB kFaceColour(255, 40, 40, 48);

// Fills its frame with one colour, so that a widget's background copy and
// anything it leaves undrawn show that colour.
class CFace : public GView {
public:
    CFace(GView* parent, const Rect& frame, GRGB colour) : GView(parent, 99, frame), colour_(colour) {}
    void Draw(GPort* port) override {
        port->GIFill::SetColor(colour_);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }

private:
    GRGB colour_;
};

// Every change message as it came.
struct MessageLog : GListener {
    struct Entry {
        long id, valueId, value;
        uint32_t secondValue;
    };
    std::vector<Entry> entries;
    void Message(GChangeMessage& m) override {
        entries.push_back({m.GetId(), m.GetValueId(), m.GetValue(), m.GetSecondValue()});
    }
    // The messages of one value id (or request code).
    std::vector<Entry> Of(long valueId) const {
        std::vector<Entry> out;
        for (const Entry& e : entries)
            if (e.valueId == valueId) out.push_back(e);
        return out;
    }
};

// A flat image of one colour that is not a tile grid.
inline GRP<GImage> MakeFlat(long width, long height, GRGB colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

struct Fixture : striptest::RootFixture {
    MessageLog log;
    Fixture() { new CFace(&root, {0, 0, 300, 200}, kFaceColour); }
    void OpenWith(GControl* control) {
        Open(control);
        control->AddListener(&log);
    }
    GRGB Pixel(long x, long y) {
        root.RedrawAll();
        return ScreenPixel(x, y);
    }
};

}  // namespace specialtest
