// The standard factory's panners: a circular field seen from above with a
// centre thumb, optional spread thumbs, and in the surround panner a
// separation shape and one button per loudspeaker of the caller's layout.
// Value space is in pixels around the field's centre with y upwards, so
// the control's background drawing can take radii as pixel lengths.

#include <string>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/surround_pan_parts.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_separation.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace {

using surround_pan::TSpeakerRecord;

constexpr double kLargestRadius = 88;

struct PannerLayout {
    const char* name;
    float size;
    double origin;
    GGeoPoint<float> centreImageOffset;
    float guideWidth;
};
constexpr PannerLayout kSurround{"GraphSurroundPan", 249, 124, {8, 8}, 2};
constexpr PannerLayout kBinaural{"GraphBinauralPan", 195, 97, {8, 7}, 1};

// The picture, child id and place in the parent view of each loudspeaker
// direction the surround panner has a button for. The last two are empty
// and never match a speaker other than 0, whose child id 0 the centre
// thumb already holds.
constexpr TSpeakerRecord kSpeakers[] = {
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

std::string SpeakerName(const TSpeakerRecord&, size_t record) { return "Speaker" + std::to_string(record + 1); }

surround_pan::TThumbLook ThumbLook(const PannerLayout& layout) {
    return {"uv_sp_thumb_c", "uv_sp_thumb_l", "uv_sp_thumb_r", layout.centreImageOffset, {8, 7}, 5, 10};
}

// The arcs from a faint to a full colour.
constexpr surround_pan::TArcLook kSurroundArcs{2,
                                               {{50, 66, 194, 196},
                                                {255, 66, 194, 196},
                                                {50, 255, 255, 255},
                                                {255, 255, 255, 255},
                                                {50, 12, 88, 181},
                                                {255, 12, 88, 181}},
                                               100,
                                               103};
constexpr GRGB kSeparationColour{255, 204, 112, 20};

GRP<ZUZValue> Plain(const std::string& name, long id, const GRP<ZUZVmRational>& model, double span, double second) {
    return GRP<ZUZValue>(
        ZUZVaRational::Create(name, 0, id, surround_pan::kBoundValue, model, span, 0, second, false, -1).Get());
}

void MakeSeparation(ZUZCtSurroundPan& pan, const GRP<ZUZVmRational>& plain) {
    const auto value = [&plain](const char* name, long id, double second) {
        return Plain(name, id, plain, 88, second);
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

ZUZCtSurroundPan* MakePanner(GFXCreate& factory, long id, const PannerLayout& layout, long x, long y) {
    return surround_pan::MakePanner(factory, id, layout.name, layout.size, layout.origin, static_cast<float>(x),
                                    static_cast<float>(y));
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
    surround_pan::DressPanner(*pan, kSurround.guideWidth, &kSurroundArcs);
    const GRP<ZUZVmRational> plain = ZUZVmRational::Create(pan, 0, 1);
    surround_pan::MakeThumbs(*pan, surround_pan::MakeSourceValues(*pan, plain, 175, kLargestRadius),
                             ThumbLook(kSurround), spreadThumbs);
    MakeSeparation(*pan, plain);
    // The speakers' bits are the shell's parameter, bound like the others.
    surround_pan::AddSpeakerButtons(*pan, kSpeakers, speakerAngles, speakerCount,
                                    ZUZPxPoint(static_cast<float>(x), static_cast<float>(y)), SpeakerName,
                                    {0, surround_pan::kBoundValue});
    // The shapes take their values' positions before the first drawing.
    pan->Synchronize();
    return pan;
}

ZUZCtSurroundPan* GFXCreate::CreateBinauralPanGraph(long id, long radius, long angle, long spread, bool spreadThumbs,
                                                    long x, long y) {
    ZUZCtSurroundPan* pan = MakePanner(*this, id, kBinaural, x, y);
    if (!pan) return nullptr;
    BindControl(pan, radius, 2);
    BindControl(pan, angle, 1);
    BindControl(pan, spread, 3);
    surround_pan::DressPanner(*pan, kBinaural.guideWidth, nullptr);
    const GRP<ZUZVmRational> plain = ZUZVmRational::Create(pan, 0, 1);
    surround_pan::MakeThumbs(*pan, surround_pan::MakeSourceValues(*pan, plain, 175, kLargestRadius),
                             ThumbLook(kBinaural), spreadThumbs);
    pan->Synchronize();
    return pan;
}

