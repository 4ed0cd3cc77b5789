#pragma once
// The canvas of a wave view while the window layer paints it: every call
// goes to the window's painter. Point images and flags become window
// images once and are kept.

#include "app/window/wave/wave_canvas.h"
#include <functional>

#include "platform/appkit/cursor.h"
#include "platform/appkit/window.h"

class SvPainterCanvas final : public SvWaveCanvas {
public:
    explicit SvPainterCanvas(platform::appkit::Painter& painter);

    void fillRect(const SvRect& rect, const SvColor& color) override;
    void strokePath(const SvWavePath& path, const SvColor& color, double width) override;
    void drawImage(const SvWaveImage& image, const SvRect& source, const SvPoint& topLeft) override;
    void drawText(const std::string& text, const SvPoint& topLeft, const SvFont& font, const SvColor& color,
                  double maxX) override;
    double textWidth(const std::string& text, const SvFont& font) override;
    void pushClip(const SvRect& rect) override;
    void popClip() override;

private:
    platform::appkit::Painter& m_painter;
};

// The window image of a picture drawn in code (made once per picture and
// part of it).
const platform::appkit::Image& SvWaveImage_WindowImage(const SvWaveImage& image, const SvRect& source);

// Sends the wave cursors to the window layer: pushed cursors show over the
// whole application, set ones through `setViewCursor` of `owner` (the view
// under the pointer). A view going away lets go of them.
void SvCursor_UseWindowCursors(const void* owner, std::function<void(const platform::appkit::Cursor&)> setViewCursor);
void SvCursor_ReleaseWindowCursors(const void* owner);
