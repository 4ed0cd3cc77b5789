#include "plugins/delay/multitap/editor/surround_pan_graph_builder.h"

#include <cstdio>
#include <string>

#include "toolkit/editors/factory/surround_pan_parts.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace multitap {
namespace {

using surround_pan::TSpeakerRecord;

constexpr float kSize = 61;
// The field's centre pixel, and the value point of the top-left corner.
constexpr double kOrigin = 30;
constexpr double kLargestRadius = 25;
constexpr double kRadiusSpan = 49;

// Every direction the panner knows, with its frame of the speaker strip
// (the button's child id) and its place in the panner's own pixels.
constexpr const char* kSpeakerImage = "wendrisk_thumb_08";
constexpr TSpeakerRecord kSpeakers[] = {
    {0, kSpeakerImage, 4, {29, 1}},      {22.5f, kSpeakerImage, 6, {39, 3}},   {30, kSpeakerImage, 7, {43, 5}},
    {45, kSpeakerImage, 8, {49, 9}},     {70, kSpeakerImage, 9, {57, 24}},     {90, kSpeakerImage, 10, {57, 29}},
    {110, kSpeakerImage, 11, {55, 39}},  {135, kSpeakerImage, 12, {49, 49}},   {180, kSpeakerImage, 13, {29, 57}},
    {-135, kSpeakerImage, 14, {9, 49}},  {-110, kSpeakerImage, 15, {3, 39}},   {-90, kSpeakerImage, 16, {1, 29}},
    {-70, kSpeakerImage, 17, {1, 24}},   {-45, kSpeakerImage, 18, {9, 9}},     {-30, kSpeakerImage, 19, {15, 5}},
    {-22.5f, kSpeakerImage, 20, {19, 3}},
};

// "Speaker 110.0°": the tool tip names the direction.
std::string SpeakerName(const TSpeakerRecord& record, size_t) {
    char name[32];
    std::snprintf(name, sizeof name, "Speaker %.1f\u00B0", static_cast<double>(record.angle));
    return name;
}

constexpr surround_pan::TThumbLook kThumbs{"wendrisk_thumb_06", "wendrisk_thumb_07l", "wendrisk_thumb_07r",
                                           {5, 5}, {5, 5}, 5, 10};

// The arcs' colours carry alpha 0: the panner blends their alpha by the
// source's distance.
constexpr surround_pan::TArcLook kArcs{1.5f,
                                       {{0, 111, 130, 151},
                                        {0, 111, 130, 151},
                                        {0, 255, 255, 255},
                                        {0, 255, 255, 255},
                                        {0, 111, 130, 151},
                                        {0, 111, 130, 151}},
                                       28,
                                       30};

}  // namespace

ZUZCtSurroundPan* CreateSurroundPanGraph(GFXCreate& factory, long id, long radius, long angle, long spread,
                                         long diversity, const float* speakerAngles, long speakerCount, bool stereo,
                                         float left, float top) {
    ZUZCtSurroundPan* pan = surround_pan::MakePanner(factory, id, "GraphSurroundPan", kSize, kOrigin, left, top);
    if (!pan) return nullptr;
    const long bindings[][2] = {{radius, ZUZCtSurroundPan::kValueRadius},
                                {angle, ZUZCtSurroundPan::kValueAngle},
                                {spread, ZUZCtSurroundPan::kValueSpread},
                                {diversity, ZUZCtSurroundPan::kValueDiversity}};
    for (const auto& [parameter, valueId] : bindings) factory.BindControl(pan, parameter, valueId);
    surround_pan::DressPanner(*pan, 1, &kArcs);
    // Its own tip beside the small field, not following the mouse.
    pan->SetToolTip(true, false, 0);
    pan->SetToolTipOffset(32, 0);
    const GRP<ZUZVmRational> plain = ZUZVmRational::Create(pan, 0, 1);
    surround_pan::MakeThumbs(*pan, surround_pan::MakeSourceValues(*pan, plain, kRadiusSpan, kLargestRadius), kThumbs,
                             stereo);
    // The speakers' switches belong to the panner alone and start all on.
    surround_pan::AddSpeakerButtons(*pan, kSpeakers, speakerAngles, speakerCount, ZUZPxPoint(0, 0), SpeakerName,
                                    {~0UL, 0});
    // The shapes take their values' positions before the first drawing.
    pan->Synchronize();
    return pan;
}

}  // namespace multitap
