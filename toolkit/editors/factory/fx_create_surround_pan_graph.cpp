// The standard factory's panners: a circular field seen from above with a
// centre thumb, optional spread thumbs, and in the surround panner a
// separation shape and one button per loudspeaker of the caller's layout.
// Value space is in pixels around the field's centre with y upwards, so
// the control's background drawing can take radii as pixel lengths.

#include <cstdio>
#include <iterator>
#include <string>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_models.h"
#include "toolkit/shape-graph/controls/surround_pan_separation.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace {

constexpr unsigned long kBoundValue = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
// Half the largest double: the spread directions have no bounds.
constexpr double kUnbounded = 8.98846567431158e307;
constexpr double kLargestRadius = 88;
constexpr float kThumbRadius = 5;
constexpr float kSpreadThumbTolerance = 10;
constexpr GRGB kSeparationColour{255, 204, 112, 20};

struct PannerLayout {
    const char* name;
    float size;
    double origin;
    GGeoPoint<float> centreImageOffset;
    float guideWidth;
};
constexpr PannerLayout kSurround{"GraphSurroundPan", 249, 124, {8, 8}, 2};
constexpr PannerLayout kBinaural{"GraphBinauralPan", 195, 97, {8, 7}, 1};

// A loudspeaker direction the surround panner has a button for: its
// picture, its child id and where the button sits in the parent view.
struct SpeakerRecord {
    float angle;
    const char* image;
    long childId;
    ZUZPxPoint position;
};
// The last two are empty and never match a speaker other than 0, whose
// child id 0 the centre thumb already holds.
constexpr SpeakerRecord kSpeakers[] = {
    {0, "uv_sp_button_speaker01", 4, {130, 31}},      {22.5f, "uv_sp_button_speaker03", 6, {172, 40}},
    {30, "uv_sp_button_speaker04", 7, {186, 46}},     {45, "uv_sp_button_speaker05", 8, {209, 63}},
    {70, "uv_sp_button_speaker06", 9, {235, 101}},    {90, "uv_sp_button_speaker07", 10, {241, 143}},
    {110, "uv_sp_button_speaker08", 11, {235, 181}},  {135, "uv_sp_button_speaker09", 12, {208, 221}},
    {180, "uv_sp_button_speaker10", 13, {130, 259}},  {-135, "uv_sp_button_speaker11", 14, {52, 224}},
    {-110, "uv_sp_button_speaker12", 15, {25, 181}},  {-90, "uv_sp_button_speaker13", 16, {19, 143}},
    {-70, "uv_sp_button_speaker14", 17, {25, 101}},   {-45, "uv_sp_button_speaker15", 18, {53, 63}},
    {-30, "uv_sp_button_speaker16", 19, {75, 46}},    {-22.5f, "uv_sp_button_speaker17", 20, {88, 40}},
    {0, nullptr, 0, {0, 0}},                          {0, nullptr, 0, {0, 0}},
};

GRP<ZUZValue> Held(const GRP<ZUZVaRational>& value) { return GRP<ZUZValue>(value.Get()); }

GRP<ZUZValue> Plain(const std::string& name, long id, const GRP<ZUZVmRational>& model, double span, double first,
                    double second, bool wraps) {
    return Held(ZUZVaRational::Create(name, 0, id, kBoundValue, model, span, first, second, wraps, -1));
}

// The values every panner has: the source's distance and direction and
// the two spread directions, each relative to the direction.
struct SourceValues {
    GRP<ZUZValue> radius, angle, spreadL, spreadR;
};

SourceValues MakeSourceValues(ZUZCtSurroundPan& pan, const GRP<ZUZVmRational>& plain) {
    SourceValues v;
    v.radius = Plain("Radius", ZUZCtSurroundPan::kValueRadius, plain, 175, 0, kLargestRadius, false);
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

void GiveImage(ZUZShSrndPanPoint& thumb, const char* image, GGeoPoint<float> offset) {
    thumb.SetImageByName(ZUZShPoint_XY::kImagePoint, image, 0, false);
    thumb.SetImageOffset(ZUZShPoint_XY::kImagePoint, offset);
    thumb.SetRadius(kThumbRadius);
}

void MakeThumbs(ZUZCtSurroundPan& pan, const SourceValues& v, const PannerLayout& layout, bool spreadThumbs) {
    auto* centre = GCheckAlloc(new ZUZShSrndPanPointA("PointC", &pan, 2, ZUZCtSurroundPan::kCentreThumb, v.radius,
                                                      v.angle, v.spreadL, v.spreadR));
    if (spreadThumbs) centre->SetPartMask(centre->GetPartMask() | ZUZShSrndPanPoint::kSpreadShown);
    GiveImage(*centre, "uv_sp_thumb_c", layout.centreImageOffset);
    if (!spreadThumbs) return;
    const struct {
        const char* name;
        long key;
        const GRP<ZUZValue>& spread;
        const char* image;
    } sides[] = {{"PointL", ZUZCtSurroundPan::kLeftSpreadThumb, v.spreadL, "uv_sp_thumb_l"},
                 {"PointR", ZUZCtSurroundPan::kRightSpreadThumb, v.spreadR, "uv_sp_thumb_r"}};
    for (const auto& side : sides) {
        auto* thumb = GCheckAlloc(new ZUZShSrndPanPointB(side.name, &pan, 1, side.key, v.radius, side.spread, v.angle));
        GiveImage(*thumb, side.image, {8, 7});
        thumb->SetPxTolerance(kSpreadThumbTolerance);
    }
}

// The guide in black; in the surround panner every arc pair from a faint
// to a full colour.
void DressPanner(ZUZCtSurroundPan& pan, const PannerLayout& layout, bool arcs) {
    pan.SetLineColor(GRGB(100, 0, 0, 0), 0, 0);
    pan.SetFillColor(GRGB(50, 0, 0, 0), 0, 0);
    pan.SetLineWidth(layout.guideWidth, 0, 0);
    if (!arcs) return;
    const GRGB colours[6] = {{50, 66, 194, 196},  {255, 66, 194, 196}, {50, 255, 255, 255},
                             {255, 255, 255, 255}, {50, 12, 88, 181},   {255, 12, 88, 181}};
    for (long part = 1; part <= 6; ++part) {
        pan.SetLineWidth(2, part, 0);
        pan.SetLineColor(colours[part - 1], part, 0);
    }
    pan.SetArcRadii(100, 103);
}

void MakeSeparation(ZUZCtSurroundPan& pan, const GRP<ZUZVmRational>& plain) {
    const auto value = [&plain](const char* name, long id, double second) {
        return Plain(name, id, plain, 88, 0, second, false);
    };
    auto* separation = GCheckAlloc(new ZUZShSrndPanSeparation(
        "Separation", &pan, 0, ZUZCtSurroundPan::kSeparation, value("SeparationXTL", 5, -88),
        value("SeparationXTR", 5, 88), value("SeparationXBL", 6, -88), value("SeparationXBR", 6, 88),
        value("SeparationYT", 7, 88), value("SeparationYB", 7, -88)));
    separation->SetLineWidth(1.0f, 1, 0);
    separation->SetLineWidth(0.2f, 1, 0xf);
    separation->SetLineWidth(3.0f, 1, 0xfff);
    separation->SetLineWidth(4.0f, 1, 0xffff);
    for (const long state : {0L, 0xfffL, 0xffffL}) separation->SetLineColor(kSeparationColour, 1, state);
    separation->SetLineWidth(3.0f, 2, 0);
    separation->SetLineColor(kSeparationColour, 2, 0);
    separation->SetFillColor(GRGB(0, 0, 0, 0), 2, 0);
    separation->SetFillColor(GRGB(50, 204, 112, 20), 2, 0xfff);
    separation->SetFillColor(GRGB(100, 204, 112, 20), 2, 0xffff);
    separation->SetPxTolerance(3);
}

// One button per speaker of the caller's list, on bit i of value 8 for
// speaker i, at the first record of exactly its direction that the field
// takes in.
long AddSpeakerButtons(ZUZCtSurroundPan& pan, const float* angles, long count, long x, long y) {
    const GRP<ZUZCoordSystem> system = pan.GetActiveCoordSystem();
    GThrowIf(!system);
    const GRP<ZUZVmBitmap> model = ZUZVmBitmap::Create(&pan);
    long made = 0;
    for (long i = 0; i < count && angles; ++i) {
        for (size_t record = 0; record < std::size(kSpeakers); ++record) {
            const SpeakerRecord& speaker = kSpeakers[record];
            if (speaker.angle != angles[i]) continue;
            const GRP<ZUZVaBitmap> bit =
                ZUZVaBitmap::Create("SpeakerOnOff", 0, 8, kBoundValue, model, 1UL << i, 0, -1);
            char name[32];
            std::snprintf(name, sizeof name, "Speaker%ld", static_cast<long>(record + 1));
            const ZUZCoPointXY at = system->PxToCo(
                ZUZPxPoint(speaker.position.x - static_cast<float>(x), speaker.position.y - static_cast<float>(y)));
            const size_t before = pan.CountChildren();
            const GRP<ZUZShButton_S> button =
                ZUZShButton_S::Create(name, &pan, 0, speaker.childId, GRP<ZUZValue>(bit.Get()), at);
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

// The control, registered, with its field's value space: the top-left
// pixel at (-origin, origin), one unit per pixel, y upwards.
ZUZCtSurroundPan* MakePanner(GFXCreate& factory, long id, const PannerLayout& layout, long x, long y) {
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    auto* pan = GCheckAlloc(
        new ZUZCtSurroundPan(factory.GetParent(), id, {left, top, left + layout.size, top + layout.size}, layout.name));
    factory.RegisterControl(pan, id);
    const GRP<ZUZCoordSystem> system =
        ZUZCoordSystem::Create(pan->ZUZObject::GetName() + ": CoordSystem[Default]", {-layout.origin, layout.origin},
                               {layout.size, layout.size}, {1, -1}, {false, true});
    if (system) {
        pan->SetCoordSystem(0, system);
        pan->SetActiveCoordSystem(0);
    }
    return pan;
}

}  // namespace

ZUZCtSurroundPan* GFXCreate::CreateSurroundPanGraph(long id, long radius, long angle, long spread, long diversity,
                                                    long separationTopX, long separationBottomX, long separationY,
                                                    long speakers, long separationOn, const float* speakerAngles,
                                                    long speakerCount, bool spreadThumbs, long x, long y) {
    ZUZCtSurroundPan* pan = MakePanner(*this, id, kSurround, x, y);
    if (!pan) return nullptr;
    const long bindings[][2] = {{radius, 2},         {angle, 1},     {spread, 3},       {diversity, 4},
                                {separationTopX, 5}, {separationBottomX, 6}, {separationY, 7}, {speakers, 8},
                                {separationOn, 9}};
    for (const auto& [parameter, valueId] : bindings) BindControl(pan, parameter, valueId);
    DressPanner(*pan, kSurround, true);
    const GRP<ZUZVmRational> plain = ZUZVmRational::Create(pan, 0, 1);
    MakeThumbs(*pan, MakeSourceValues(*pan, plain), kSurround, spreadThumbs);
    MakeSeparation(*pan, plain);
    AddSpeakerButtons(*pan, speakerAngles, speakerCount, x, y);
    // The shapes take their values' positions before the first drawing.
    pan->Synchronize();
    pan->ResetBackShape();
    pan->UpdateDiversityRect();
    return pan;
}

ZUZCtSurroundPan* GFXCreate::CreateBinauralPanGraph(long id, long radius, long angle, long spread, bool spreadThumbs,
                                                    long x, long y) {
    ZUZCtSurroundPan* pan = MakePanner(*this, id, kBinaural, x, y);
    if (!pan) return nullptr;
    BindControl(pan, radius, 2);
    BindControl(pan, angle, 1);
    BindControl(pan, spread, 3);
    DressPanner(*pan, kBinaural, false);
    MakeThumbs(*pan, MakeSourceValues(*pan, ZUZVmRational::Create(pan, 0, 1)), kBinaural, spreadThumbs);
    pan->Synchronize();
    pan->ResetBackShape();
    return pan;
}

