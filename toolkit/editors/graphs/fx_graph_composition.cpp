#include "toolkit/editors/graphs/fx_graph_composition.h"

#include "toolkit/drawing/port.h"

GRP<GImage> GCreateGraphComposition(const GGeoRect<float>& bounds) {
    const GGeoRect<long> pixels(static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                                static_cast<long>(bounds.right), static_cast<long>(bounds.bottom));
    if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return GRP<GImage>();
    return GImage::CreateFromRect(pixels, kPixelFormatARGB);
}

bool GLayGraphPicture(const GRP<GImage>& composition, const GRP<GImage>& picture) {
    if (!composition || !picture) return false;
    if (GImage::SameGeometry(*composition, *picture)) {
        composition->Copy(*picture);
        composition->SetPosition(0, 0);
        return true;
    }
    // A picture of another size (a resource image, say) must not resize the
    // composition: it is drawn into it instead, cut at its edges.
    const GGeoPoint<float> kept = picture->GetPosition();
    picture->SetPosition(0, 0);
    const bool drawn = picture->DrawInto(composition);
    picture->SetPosition(kept);
    return drawn;
}

void GPresentGraphComposition(const GRP<GImage>& composition, GPort* port) {
    if (!composition || port == nullptr) return;
    composition->SetPosition(0, 0);
    composition->DrawInPort(port);
}
