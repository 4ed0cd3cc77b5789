#include "toolkit/editors/widgets/zell_curve_view.h"

#include "toolkit/drawing/port.h"

namespace {

constexpr GRGB kLineColour{255, 255, 255, 0};

}  // namespace

GZELLCurveView::GZELLCurveView(GView* parent, const TInfo& info) : GView(parent, info), frame_(GetBounds()) {}

GZELLCurveView::~GZELLCurveView() = default;

void GZELLCurveView::SetRow(const float* values, long count, unsigned long row) {
    if (row > 1) return;
    std::vector<float>& positions = rows_[row];
    if (values == nullptr || count <= 0) {
        positions.clear();
        return;
    }
    const float width = frame_.right - frame_.left;
    positions.resize(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) positions[static_cast<size_t>(i)] = values[i] * width;
    Invalidate();
}

void GZELLCurveView::SetRowHeights(float y1, float y2) {
    y1_ = y1;
    y2_ = y2;
    Invalidate();
}

GView::Rect GZELLCurveView::GetDrawRect() const {
    Rect clipped;
    if (!Rect::Intersect(clipped, GetBounds(), frame_)) return {};
    return clipped;
}

void GZELLCurveView::Draw(GPort* port) {
    if (port == nullptr) return;
    const std::vector<float>& top = rows_[0];
    const std::vector<float>& bottom = rows_[1];
    if (!top.empty() && !bottom.empty()) {
        GPortSaver saver(port);
        port->GILine::SetColor(kLineColour);
        const float height = frame_.bottom - frame_.top;
        // A shorter second row pairs only the entries it has.
        for (size_t i = 0; i < top.size() && i < bottom.size(); ++i) {
            port->DrawLine(top[i], 0, top[i], y1_, false);
            port->DrawLine(top[i], y1_, bottom[i], y2_, false);
            port->DrawLine(bottom[i], y2_, bottom[i], height, false);
        }
    }
    DrawImageInPort(port, {0, 0}, 0);
}
