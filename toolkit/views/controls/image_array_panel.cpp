// Panels of any size from a small image. A 3x3 tile set is a frame: the
// centre tile covers the panel, then the bottom and right edges and their
// corner go on, then the top row (which a 3x1 set is alone) and the left
// column (which a 1x3 set is alone), each with its two corners. A plain
// image is repeated over the panel.

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/image_array_mixin.h"

namespace {

// Draws tile (column, row) of the image at (x, y) of the panel.
void PutTile(GImage& image, const GRP<GImage>& panel, long column, long row, long x, long y) {
    image.SelectTile(column, row);
    image.SetPosition(static_cast<float>(x), static_cast<float>(y));
    image.DrawInto(panel);
}

void FillWithCentre(GImage& image, const GRP<GImage>& panel, long tw, long th) {
    for (long y = 0; y < panel->GetHeight(); y += th)
        for (long x = 0; x < panel->GetWidth(); x += tw) PutTile(image, panel, 1, 1, x, y);
}

void DrawBottomRightFrame(GImage& image, const GRP<GImage>& panel, long tw, long th) {
    const long width = panel->GetWidth(), height = panel->GetHeight();
    for (long x = tw; x < width; x += tw) PutTile(image, panel, 1, 2, x, height - th);
    for (long y = th; y < height; y += th) PutTile(image, panel, 2, 1, width - tw, y);
    PutTile(image, panel, 2, 2, width - tw, height - th);
}

void DrawTopRow(GImage& image, const GRP<GImage>& panel, long tw) {
    const long width = panel->GetWidth();
    PutTile(image, panel, 0, 0, 0, 0);
    for (long x = tw; x < width; x += tw) PutTile(image, panel, 1, 0, x, 0);
    PutTile(image, panel, 2, 0, width - tw, 0);
}

void DrawLeftColumn(GImage& image, const GRP<GImage>& panel, long th) {
    const long height = panel->GetHeight();
    PutTile(image, panel, 0, 0, 0, 0);
    for (long y = th; y < height; y += th) PutTile(image, panel, 0, 1, 0, y);
    PutTile(image, panel, 0, 2, 0, height - th);
}

// Far beyond any picture, and safe to truncate to a long.
bool FitsPanel(float value) { return std::isfinite(value) && std::fabs(value) < 1e9f; }

bool IsFrameCount(long count) { return count == 1 || count == 3; }

bool FillFromTiles(GImage& image, const GRP<GImage>& panel) {
    const long columns = image.GetTileColumns(), rows = image.GetTileRows();
    if (!IsFrameCount(columns) || !IsFrameCount(rows)) return false;
    const long tw = image.GetTileWidth(), th = image.GetTileHeight();
    if (tw <= 0 || th <= 0) return false;
    if (columns == 3 && rows == 3) {
        FillWithCentre(image, panel, tw, th);
        DrawBottomRightFrame(image, panel, tw, th);
    }
    if (columns == 3) DrawTopRow(image, panel, tw);
    if (rows == 3) DrawLeftColumn(image, panel, th);
    return true;
}

void RepeatWhole(GImage& image, const GRP<GImage>& panel) {
    const long w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0) return;
    for (long y = 0; y < panel->GetHeight(); y += h)
        for (long x = 0; x < panel->GetWidth(); x += w) image.Blit(panel, x, y, 0, 0, w, h);
}

}  // namespace

bool GImageArrayMixin::DrawImagePanel(GPort* port, long id, long x, long y, long width, long height) {
    const GRP<GImage> image = PrepareImage(id, GGeoPoint<float>(0, 0));
    if (!image || port == nullptr || width <= 0 || height <= 0) return false;
    const GRP<GImage> panel = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!panel) return false;
    if (image->GetTilingKind() == kTilingTiled) {
        if (!FillFromTiles(*image, panel)) return false;
    } else {
        RepeatWhole(*image, panel);
    }
    panel->SetPosition(static_cast<float>(x), static_cast<float>(y));
    panel->DrawInPort(port);
    return true;
}

bool GImageArrayMixin::DrawImagePanel(GPort* port, long id, float x, float y, float width, float height) {
    if (!FitsPanel(x) || !FitsPanel(y) || !FitsPanel(width) || !FitsPanel(height)) return false;
    return DrawImagePanel(port, id, static_cast<long>(x), static_cast<long>(y), static_cast<long>(width),
                          static_cast<long>(height));
}
