#include "toolkit/views/special/fx_graph_gradient_background.h"

#include <string>

#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr GRGB kPaleBlue(255, 170, 170, 255);
constexpr GRGB kOpaqueBlack(255, 0, 0, 0);
constexpr int32_t kCircleInRamp = 3;

void PaintGradient(const GRP<GImage>& image, const GGeoRect<float>& bounds) {
    if (const GRP<GPort> port = GPort::CreateForImage(image)) GFillGraphGradient(port, bounds, kPaleBlue);
}

}  // namespace

void GFillGraphGradient(const GRP<GPort>& port, const GGeoRect<float>& bounds, GRGB pale) {
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetStop(pale, 0, 0.0f);
    gradient->SetStop(kOpaqueBlack, 1, 1.0f);
    gradient->SetType(kGradientDiagonal);
    gradient->SetInterpolation(kCircleInRamp);
    GPath path(bounds);
    path.GILine::SetWidth(0);
    path.GIFill::SetGradient(gradient);
    path.Draw(port);
}

void GProvideGradientBackground(const GView& view, GImageArrayMixin& images) {
    const GRP<GImage> overlay = images.GetImage(0);
    if (!overlay) return;
    const std::string name = overlay->GetName() + "_Gradient";
    GRP<GImage> background;
    if (GImage::FindCached(name, background) && background) {
        images.SetImage(1, background, 0);
        return;
    }
    const GGeoRect<float> bounds = view.GetBounds();
    background = GImage::CreateFromRect(GGeoRect<long>(static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                                                       static_cast<long>(bounds.right),
                                                       static_cast<long>(bounds.bottom)),
                                        kPixelFormatARGB);
    if (!background) return;
    PaintGradient(background, bounds);
    background->SetName(name);
    GImage::AddToCache(background);
    images.SetImage(1, background, 0);
}
