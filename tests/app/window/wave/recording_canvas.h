#pragma once
// A canvas that writes down what is drawn on it, for tests of the drawing
// arithmetic.

#include <string>
#include <vector>

#include "app/window/wave/wave_canvas.h"

struct RecordedOp {
    enum Kind { fill, stroke, image, text, clip, unclip } kind;
    SvRect rect;  // fill: the rectangle; image: where it lands; clip: the clip
    SvColor color;
    SvWavePath path;
    const SvWaveImage* picture = nullptr;
    SvRect source;
    std::string words;
    double maxX = 0;
};

class RecordingCanvas : public SvWaveCanvas {
public:
    std::vector<RecordedOp> ops;

    void fillRect(const SvRect& rect, const SvColor& color) override {
        ops.push_back({RecordedOp::fill, rect, color, {}, nullptr, {}, {}, 0});
    }
    void strokePath(const SvWavePath& path, const SvColor& color, double) override {
        ops.push_back({RecordedOp::stroke, {}, color, path, nullptr, {}, {}, 0});
    }
    void drawImage(const SvWaveImage& image, const SvRect& source, const SvPoint& topLeft) override {
        ops.push_back({RecordedOp::image, SvRect_Make(topLeft.x, topLeft.y, source.size.width, source.size.height),
                       {}, {}, &image, source, {}, 0});
    }
    void drawText(const std::string& text, const SvPoint& topLeft, const SvFont&, const SvColor& color,
                  double maxX) override {
        ops.push_back({RecordedOp::text, SvRect_Make(topLeft.x, topLeft.y, 0, 0), color, {}, nullptr, {}, text, maxX});
    }
    double textWidth(const std::string& text, const SvFont&) override { return 6.0 * text.size(); }
    void pushClip(const SvRect& rect) override { ops.push_back({RecordedOp::clip, rect, {}, {}, nullptr, {}, {}, 0}); }
    void popClip() override { ops.push_back({RecordedOp::unclip, {}, {}, {}, nullptr, {}, {}, 0}); }

    std::vector<RecordedOp> of(RecordedOp::Kind kind) const {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : ops)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
};

inline bool sameColor(const SvColor& a, const SvColor& b) {
    auto near = [](double x, double y) { return x - y < 1e-9 && y - x < 1e-9; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue) && near(a.alpha, b.alpha);
}

inline bool sameRect(const SvRect& a, double x, double y, double w, double h) {
    return a.left() == x && a.top() == y && a.size.width == w && a.size.height == h;
}
