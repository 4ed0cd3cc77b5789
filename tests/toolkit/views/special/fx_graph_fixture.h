#pragma once
// A root on a recording host with a white view beneath everything, in
// which the effect graph tests place one graph and read the screen back.

#include <string>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/images/image.h"

inline constexpr GRGB kFxWhite(255, 255, 255, 255);
inline constexpr GRGB kFxBlack(255, 0, 0, 0);

inline GView::TInfo FxGraphInfo(long id, float left, float top, float width, float height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// One flat colour over the whole picture: its pixels tell where it went.
inline GRP<GImage> FlatPicture(long width, long height, const GRGB& colour, const std::string& name) {
    GRP<GImage> picture = GImage::CreateBlank(width, height, kPixelFormatARGB);
    picture->Fill(colour);
    picture->SetName(name);
    return picture;
}

struct FxGraphScreen {
    CRecordingHost host;
    CRecordingRoot root{300, 320};
    FxGraphScreen() { new CLoggingView(&root, 99, {0, 0, 300, 320}, nullptr, "background", kFxWhite); }
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
    GRGB Pixel(long x, long y) {
        GRGB colour;
        root.GetScreenImage()->GetPixel(x, y, colour);
        return colour;
    }
};
