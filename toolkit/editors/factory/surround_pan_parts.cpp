#include "toolkit/editors/factory/surround_pan_parts.h"

#include <utility>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/surround_pan_models.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace surround_pan {
namespace {

// Half the largest double: the spread directions have no bounds.
constexpr double kUnbounded = 8.98846567431158e307;

GRP<ZUZValue> Plain(const std::string& name, long id, const GRP<ZUZVmRational>& model, double span, double first,
                    double second, bool wraps) {
    return GRP<ZUZValue>(ZUZVaRational::Create(name, 0, id, kBoundValue, model, span, first, second, wraps, -1).Get());
}

void GiveImage(ZUZShSrndPanPoint& thumb, const char* image, GGeoPoint<float> offset, float catchRadius) {
    thumb.SetImageByName(ZUZShPoint_XY::kImagePoint, image, 0, false);
    thumb.SetImageOffset(ZUZShPoint_XY::kImagePoint, offset);
    thumb.SetRadius(catchRadius);
}

}  // namespace

ZUZCtSurroundPan* MakePanner(GFXCreate& factory, long id, const std::string& name, float size, double origin,
                             float x, float y) {
    auto* pan = GCheckAlloc(new ZUZCtSurroundPan(factory.GetParent(), id, {x, y, x + size, y + size}, name));
    factory.RegisterControl(pan, id);
    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::Create(
        pan->ZUZObject::GetName() + ": CoordSystem[Default]", {-origin, origin}, {size, size}, {1, -1}, {false, true});
    if (system) {
        pan->SetCoordSystem(0, system);
        pan->SetActiveCoordSystem(0);
    }
    return pan;
}

TSourceValues MakeSourceValues(ZUZCtSurroundPan& pan, const GRP<ZUZVmRational>& plain, double radiusSpan,
                               double largestRadius) {
    TSourceValues v;
    v.radius = Plain("Radius", ZUZCtSurroundPan::kValueRadius, plain, radiusSpan, 0, largestRadius, false);
    v.angle = Plain("Angle", ZUZCtSurroundPan::kValueAngle, plain, 360, 270, -90, true);
    // left = angle - 90 + 180 c, right = angle + 90 - 180 c.
    const GRP<ZUZVmRational> leftModel = ZUZVmSrndPan::Create(&pan, -90, 1);
    const GRP<ZUZVmRational> rightModel = ZUZVmSrndPan::Create(&pan, 90, -1);
    v.spreadL = Plain("SpreadL", ZUZCtSurroundPan::kValueSpread, leftModel, 180, -kUnbounded, kUnbounded, false);
    v.spreadR = Plain("SpreadR", ZUZCtSurroundPan::kValueSpread, rightModel, 180, -kUnbounded, kUnbounded, false);
    for (const auto& [model, spread] : {std::pair{leftModel, v.spreadL}, std::pair{rightModel, v.spreadR}}) {
        auto* relative = dynamic_cast<ZUZVmRelativ*>(model.Get());
        if (!relative) continue;
        relative->AddRefValue(0, v.angle);
        relative->AddRefValue(1, spread);
    }
    return v;
}

void MakeThumbs(ZUZCtSurroundPan& pan, const TSourceValues& v, const TThumbLook& look, bool spreadThumbs) {
    auto* centre = GCheckAlloc(new ZUZShSrndPanPointA("PointC", &pan, 2, ZUZCtSurroundPan::kCentreThumb, v.radius,
                                                      v.angle, v.spreadL, v.spreadR));
    if (spreadThumbs) centre->SetPartMask(centre->GetPartMask() | ZUZShSrndPanPoint::kSpreadShown);
    GiveImage(*centre, look.centreImage, look.centreOffset, look.catchRadius);
    if (!spreadThumbs) return;
    const struct {
        const char* name;
        long key;
        const GRP<ZUZValue>& spread;
        const char* image;
    } sides[] = {{"PointL", ZUZCtSurroundPan::kLeftSpreadThumb, v.spreadL, look.leftImage},
                 {"PointR", ZUZCtSurroundPan::kRightSpreadThumb, v.spreadR, look.rightImage}};
    for (const auto& side : sides) {
        auto* thumb = GCheckAlloc(new ZUZShSrndPanPointB(side.name, &pan, 1, side.key, v.radius, side.spread, v.angle));
        GiveImage(*thumb, side.image, look.spreadOffset, look.catchRadius);
        thumb->SetPxTolerance(look.spreadTolerance);
    }
}

void DressPanner(ZUZCtSurroundPan& pan, float guideWidth, const TArcLook* arcs) {
    pan.SetLineColor(GRGB(100, 0, 0, 0), 0, 0);
    pan.SetFillColor(GRGB(50, 0, 0, 0), 0, 0);
    pan.SetLineWidth(guideWidth, 0, 0);
    if (!arcs) return;
    for (long part = 1; part <= 6; ++part) {
        pan.SetLineWidth(arcs->width, part, 0);
        pan.SetLineColor(arcs->colours[part - 1], part, 0);
    }
    pan.SetArcRadii(arcs->radiusR, arcs->radiusL);
}

long AddSpeakerButtons(ZUZCtSurroundPan& pan, std::span<const TSpeakerRecord> records, const float* angles,
                       long count, ZUZPxPoint shift, TSpeakerName name, TSpeakerSwitches switches) {
    const GRP<ZUZCoordSystem> system = pan.GetActiveCoordSystem();
    GThrowIf(!system);
    const GRP<ZUZVmBitmap> model = ZUZVmBitmap::Create(&pan);
    long made = 0;
    for (long i = 0; i < count && angles; ++i) {
        for (size_t index = 0; index < records.size(); ++index) {
            const TSpeakerRecord& speaker = records[index];
            if (speaker.angle != angles[i]) continue;
            const GRP<ZUZVaBitmap> bit = ZUZVaBitmap::Create("SpeakerOnOff", switches.startBits, 8, switches.flags,
                                                             model, 1UL << i, 0, -1);
            const ZUZCoPointXY at =
                system->PxToCo(ZUZPxPoint(speaker.position.x - shift.x, speaker.position.y - shift.y));
            const size_t before = pan.CountChildren();
            const GRP<ZUZShButton_S> button =
                ZUZShButton_S::Create(name(speaker, index), &pan, 0, speaker.childId, GRP<ZUZValue>(bit.Get()), at);
            // A child id already in use leaves the button out: the next
            // matching record may still take the speaker.
            if (pan.CountChildren() == before) continue;
            // Through the button's own setter, which sizes its face by the image.
            if (speaker.image) button->SetImage(ZUZShButton_S::kImageFace, GImage::Create(speaker.image, 0), 0);
            ++made;
            break;
        }
    }
    return made;
}

}  // namespace surround_pan
