// The standard factory's ready-made controls laid out against manifests
// written from their definitions: for every view an operation makes, in the
// order made, its class, frame, images and parameter, and for sliders and
// knobs their track or ring geometry.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_radial_slider.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/controls/image_slider_radial.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Point = GGeoPoint<float>;

// What one made view is.
struct Made {
    const char* kind;
    GView::Rect frame;
    // Image id and name; for a picture view, its picture.
    std::vector<std::pair<long, std::string>> images;
    // The parameter of value 0 (-1 for a view without values) and of value
    // 1 when the control has one.
    long parameter;
    long parameter1 = -1;
    long id = -1;
};

// A track (slider) or ring (knob) of the main control.
struct Track {
    long index;
    Point start, end, thumbOffset;
};
// Hit radii below 0: not given for the row.
struct Ring {
    long index;
    Point centre;
    float radius, startAngle, endAngle, inner, outer;
};

struct Row {
    const char* name;
    std::function<GView*(GFXCreate&)> make;
    std::vector<Made> made;
    std::vector<Track> tracks = {};
    std::vector<Ring> rings = {};
};

std::string KindOf(GView* view) {
    if (dynamic_cast<GFXSliderMirrorLinearPM*>(view)) return "mirror+-";
    if (dynamic_cast<GFXSliderMirrorLinear*>(view)) return "mirror";
    if (dynamic_cast<GFXSliderDoubleLinear*>(view)) return "double";
    if (dynamic_cast<GFXSliderLinear*>(view)) return "slider";
    if (dynamic_cast<GFXKnob*>(view)) return "knob";
    if (dynamic_cast<GFXRadialSlider*>(view)) return "dual knob";
    if (dynamic_cast<GImageSliderRadial*>(view)) return "line pot";
    if (dynamic_cast<GImageSliderLinear*>(view)) return "line slider";
    if (dynamic_cast<GPopUpMenu*>(view)) return "pop-up";
    if (dynamic_cast<GImageValueControl*>(view)) return "image value";
    if (dynamic_cast<GTextControl*>(view)) return "text";
    if (dynamic_cast<GImageView*>(view)) return "picture";
    return "other";
}

std::vector<std::pair<long, std::string>> ImagesOf(GView* view) {
    auto* images = dynamic_cast<GImageArrayMixin*>(view);
    std::vector<std::pair<long, std::string>> names;
    if (!images) return names;
    for (long id = 0; id < 8; ++id) {
        if (images->HasImage(id)) names.emplace_back(id, images->GetImage(id)->GetName());
    }
    return names;
}

// The images the rows name, at sizes of the controls that show them.
void CacheRowImages() {
    const char* names[] = {"uv_fx_button_51",   "uv_fx_button_49",    "uv_fx_button_50",   "uv_fx_button_52",
                           "fx_button_14",      "fx_button_amp03",    "fx_button_amp04",   "uv_ruk5_button_46",
                           "uv_ruk5_button_47", "uv_ruk5_button_48",  "uv_ruk5_button_49", "uv_fx_thumb_01_b",
                           "uv_fx_thumb_01_a",  "uv_fx_horiz_01_00",  "uv_fx_horiz_04_00", "uv_fx_vert_01_00",
                           "uv_fx_vert_03_00",  "uv_sp_thumb_01",     "uv_sp_horiz_02",    "fx_thumb_01_00",
                           "fx_vert_01_00",     "uv_ruk5_thumb_02_surrcomp", "uv_ruk5_thumb_15_00",
                           "uv_fx_rad_01_00",   "uv_fx_rad_04_00",    "uv_fx_rad_05_00",   "uv_fx_rad_06_00",
                           "uv_fx_rad_07_00",   "uv_fx_rad_08_00",    "uv_ruk5_thumb_01_surrcomp",
                           "uv_ruk5_rad_surrcomp", "fx_thumb_amp02",   "fx_thumb_02_00",    "fx_horiz_01_00",
                           "fx_thumb_amp01",    "fx_vert_06_00",      "fx_vert_02_00",     "fx_thumb_09_00",
                           "fx_thumb_10_00",    "fx_horiz_03_00",     "fx_thumb_12_00",    "fx_thumb_11_00",
                           "uv_ruk5_thumb_02_brenzara", "uv_ruk5_thumb_01_brenzara", "sp_thumb_01",
                           "sp_body_01",        "uv_sp_body_01",      "uv_sp_horiz_01",    "fx_rad_01_00"};
    for (const char* name : names) CacheImage(name, 24, 24);
    CacheImage("uv_fx_graph_horiz", 130, 8);
    CacheImage("uv_fx_graph_vert", 8, 100);
    CacheImage("uv_fx_button_09", 20, 12, 2, 1);
}

constexpr long kMain = 7, kBox = 8, kBox2 = 9;

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"value field 51", [](GFXCreate& f) { return f.CreateValueField51(kBox, kGain, 20, 30); },
         {{"text", {19, 29, 57, 43}, {{0, "uv_fx_button_51"}}, kGain}}},
        {"value display 52", [](GFXCreate& f) { return f.CreateValueDisplay52(kBox, 20, 30); },
         {{"text", {19, 29, 88, 43}, {{0, "uv_fx_button_52"}}, 0}}},
        {"toggle image 09", [](GFXCreate& f) { return f.CreateToggleImage09(kMain, 20, 30); },
         {{"image value", {20, 30, 40, 42}, {{0, "uv_fx_button_09"}}, 0, -1, kMain}}},
        {"edit field 36", [](GFXCreate& f) { return f.CreateEditField36(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 56, 46}, {}, kShape}}},
        {"edit field 14 W80", [](GFXCreate& f) { return f.CreateEditField14W80(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 100, 46}, {{0, "fx_button_14"}}, kShape}}},
        {"amp edit field 03", [](GFXCreate& f) { return f.CreateAmpEditField03(kMain, kShape, 20, 30, 0); },
         {{"pop-up", {20, 30, 109, 48}, {{0, "fx_button_amp03"}}, kShape}}},
        {"edit field 47 raised", [](GFXCreate& f) { return f.CreateEditField47Raised(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 70, 44}, {{0, "uv_ruk5_button_47"}}, kShape}}},
        {"edit field fx 49", [](GFXCreate& f) { return f.CreateEditFieldFx49(kMain, kShape, 20, 30, true); },
         {{"pop-up", {19, 29, 67, 40}, {{0, "uv_fx_button_49"}}, kShape}}},
        {"horizontal slider", [](GFXCreate& f) { return f.CreateHorizontalSlider(kMain, kBox, kGain, 20, 30); },
         {{"picture", {27, 42, 157, 50}, {{0, "uv_fx_graph_horiz"}}, -1},
          {"slider", {20, 42, 164, 67}, {{0, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}}, kGain, -1, kMain},
          {"text", {105, 29, 159, 43}, {{0, "uv_fx_button_50"}}, kGain, -1, kBox}},
         {{0, {12, 12}, {131, 12}, {12, 12}}}},
        {"short horizontal slider",
         [](GFXCreate& f) { return f.CreateShortHorizontalSlider(kMain, kBox, kGain, 20, 30); },
         {{"picture", {27, 42, 157, 50}, {{0, "uv_fx_graph_horiz"}}, -1},
          {"slider", {20, 42, 141, 67}, {{0, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}}, kGain},
          {"text", {85, 29, 139, 43}, {{0, "uv_fx_button_50"}}, kGain}},
         {{0, {12, 12}, {110, 12}, {12, 12}}}},
        {"thin horizontal slider",
         [](GFXCreate& f) { return f.CreateThinHorizontalSlider(kMain, kBox, kGain, 20, 30); },
         {{"picture", {22, 24, 152, 32}, {{0, "uv_fx_graph_horiz"}}, -1},
          {"slider", {20, 31, 143, 41}, {{0, "uv_sp_thumb_01"}, {2, "uv_sp_horiz_02"}}, kGain},
          {"text", {147, 29, 201, 43}, {{0, "uv_fx_button_50"}}, kGain}},
         {{0, {8, 6}, {115, 6}, {8, 6}}}},
        {"horizontal slider with two values",
         [](GFXCreate& f) { return f.CreateHorizontalSliderTwoValues(kMain, kBox, kBox2, kGain, 20, 30); },
         {{"slider", {20, 43, 164, 68}, {{0, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}}, kGain},
          {"text", {26, 30, 64, 44}, {{0, "uv_fx_button_51"}}, 0, -1, kBox},
          {"text", {121, 30, 159, 44}, {{0, "uv_fx_button_51"}}, kGain, -1, kBox2}},
         {{0, {12, 12}, {131, 12}, {12, 12}}}},
        {"vertical fader", [](GFXCreate& f) { return f.CreateVerticalFader(kMain, kBox, kGain, 20, 30); },
         {{"picture", {32, 140, 40, 240}, {{0, "uv_fx_graph_vert"}}, -1},
          {"slider", {32, 30, 57, 154}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}}, kGain},
          {"text", {19, 153, 69, 167}, {{0, "uv_fx_button_49"}}, kGain}},
         {{0, {12, 111}, {12, 12}, {12, 12}}}},
        {"wide vertical fader", [](GFXCreate& f) { return f.CreateVerticalFaderWide(kMain, kBox, kGain, 20, 30); },
         {{"picture", {43, 140, 51, 240}, {{0, "uv_fx_graph_vert"}}, -1},
          {"slider", {43, 30, 68, 154}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}}, kGain},
          {"text", {19, 153, 69, 167}, {{0, "uv_fx_button_49"}}, kGain}},
         {{0, {12, 111}, {12, 12}, {12, 12}}}},
        {"tall vertical fader", [](GFXCreate& f) { return f.CreateTallVerticalFader(kMain, kBox, kGain, 20, 30); },
         {{"picture", {32, 160, 40, 260}, {{0, "uv_fx_graph_vert"}}, -1},
          {"slider", {32, 30, 57, 174}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_03_00"}}, kGain},
          {"text", {19, 172, 69, 186}, {{0, "uv_fx_button_49"}}, kGain}},
         {{0, {12, 130}, {12, 12}, {12, 12}}}},
        {"vertical fader with two labels",
         [](GFXCreate& f) { return f.CreateVerticalFaderTwoLabels(kMain, kBox, kBox2, kGain, 20, 30); },
         {{"slider", {32, 44, 57, 168}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}}, kGain},
          {"text", {20, 31, 68, 42}, {}, 0, -1, kBox},
          {"text", {20, 168, 68, 179}, {}, kGain, -1, kBox2}},
         // The minimum at the top.
         {{0, {12, 12}, {12, 111}, {12, 12}}}},
        {"surround fader", [](GFXCreate& f) { return f.CreateSurroundCompFader(kMain, kBox, kGain, 20, 30); },
         {{"slider", {49, 30, 56, 118}, {{0, "uv_ruk5_thumb_02_surrcomp"}}, kGain},
          {"text", {20, 120, 56, 129}, {}, kGain}},
         {{0, {1, 82}, {1, 4}, {1, 5}}}},
        {"horizontal double slider",
         [](GFXCreate& f) { return f.CreateHorizontalDoubleSlider(kMain, kBox, kGain, 20, 30); },
         {{"mirror",
           {20, 42, 164, 67},
           {{0, "uv_fx_thumb_01_b"}, {1, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}},
           kGain,
           kGain},
          {"text", {105, 29, 159, 43}, {{0, "uv_fx_button_50"}}, kGain}}},
        {"horizontal mirror slider",
         [](GFXCreate& f) { return f.CreateHorizontalMirrorSlider(kMain, kBox, kGain, 20, 30); },
         {{"mirror+-",
           {20, 42, 164, 67},
           {{0, "uv_fx_thumb_01_b"}, {1, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}},
           kGain,
           kGain},
          {"text", {105, 29, 159, 43}, {{0, "uv_fx_button_50"}}, kGain}}},
        {"double slider with labels",
         [](GFXCreate& f) { return f.CreateHorizontalDoubleSliderLabels(kMain, kBox, kBox2, kPan, kGain, 20, 30); },
         {{"double",
           {13, 42, 157, 67},
           {{0, "uv_fx_thumb_01_b"}, {1, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}},
           kGain,
           kPan},
          {"text", {20, 30, 72, 41}, {}, kGain, -1, kBox},
          {"text", {99, 30, 151, 41}, {}, kPan, -1, kBox2}},
         {{0, {12, 12}, {131, 12}, {12, 12}}, {1, {12, 12}, {131, 12}, {12, 12}}}},
        {"vertical double fader",
         [](GFXCreate& f) { return f.CreateVerticalDoubleFader(kMain, kBox, kBox2, kGain, kPan, 20, 30); },
         {{"double",
           {32, 45, 57, 169},
           {{0, "uv_fx_thumb_01_a"}, {1, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}},
           kGain,
           kPan},
          {"text", {19, 167, 69, 181}, {{0, "uv_fx_button_49"}}, kGain, -1, kBox},
          {"text", {19, 29, 69, 43}, {{0, "uv_fx_button_49"}}, kPan, -1, kBox2}},
         {{0, {12, 110}, {12, 11}, {12, 12}}, {1, {12, 110}, {12, 11}, {12, 12}}}},
        // Colour schemes recolour the images into copies named by the
        // colour's index.
        {"blue horizontal slider", [](GFXCreate& f) { return f.CreateBlueHorizontalSlider(kMain, kGain, 20, 30); },
         {{"slider", {20, 30, 164, 55}, {{0, "fx_thumb_02_00_1"}, {2, "fx_horiz_01_00_1"}}, kGain}},
         {{0, {12, 12}, {132, 12}, {11.5f, 11.5f}}}},
        {"amp slider", [](GFXCreate& f) { return f.CreateAmpSlider(kMain, kGain, 20, 30); },
         {{"slider", {20, 30, 174, 48}, {{0, "fx_thumb_amp01"}}, kGain}},
         {{0, {10, 7}, {144, 7}, {10, 7}}}},
        {"colour fader without colour",
         [](GFXCreate& f) { return f.CreateColorVerticalFader(kMain, kGain, 20, 30, 0); },
         {{"slider", {20, 30, 45, 152}, {{0, "fx_thumb_01_00_0"}, {2, "fx_vert_06_00_0"}}, kGain}},
         {{0, {12, 110}, {12, 12}, {11.5f, 11.5f}}}},
        {"colour fader with label", [](GFXCreate& f) { return f.CreateColorFaderWithLabel(kMain, kBox, kGain, 20, 30, 3); },
         {{"slider", {20, 30, 45, 138}, {{0, "fx_thumb_01_00_3"}, {2, "fx_vert_02_00_3"}}, kGain},
          {"text", {8, 171, 56, 183}, {}, kGain, -1, kBox}},
         {{0, {12, 96}, {12, 12}, {11.5f, 11.5f}}}},
        {"colour mirror slider", [](GFXCreate& f) { return f.CreateColorMirrorSlider(kMain, kGain, kPan, 20, 30, 5); },
         {{"mirror+-",
           {20, 30, 164, 55},
           {{0, "fx_thumb_09_00_5"}, {1, "fx_thumb_10_00_5"}, {2, "fx_horiz_03_00_5"}},
           kGain,
           kPan}}},
        {"blue vertical double fader",
         [](GFXCreate& f) { return f.CreateBlueVerticalDoubleFader(kMain, kGain, kPan, 20, 30); },
         {{"double",
           {20, 30, 45, 153},
           {{0, "fx_thumb_12_00_1"}, {1, "fx_thumb_11_00_1"}, {2, "fx_vert_01_00_1"}},
           kGain,
           kPan}},
         {{0, {12, 110}, {12, 11}, {12, 11}}, {1, {12, 110}, {12, 11}, {12, 11}}}},
        {"brenzara double fader",
         [](GFXCreate& f) { return f.CreateBrenzaraDoubleFader(kMain, kGain, kPan, 20, 30); },
         {{"double",
           {20, 30, 44, 171},
           {{0, "uv_ruk5_thumb_02_brenzara"}, {1, "uv_ruk5_thumb_01_brenzara"}},
           kGain,
           kPan}},
         {{0, {12, 132}, {12, 5}, {0, 0}}, {1, {12, 132}, {12, 5}, {0, 5}}}},
        {"pan slider with body", [](GFXCreate& f) { return f.CreatePanSliderBody(kMain, kPan, 20, 30); },
         {{"line slider", {20, 30, 214, 46}, {{0, "sp_body_01"}, {1, "sp_thumb_01"}}, kPan}},
         {{0, {71, 8.5f}, {187, 8.5f}, {7, 6}}}},
        {"scaled pan slider", [](GFXCreate& f) { return f.CreatePanSliderScaled(kMain, kBox, kPan, 20, 30); },
         {{"picture", {90, 24, 220, 32}, {{0, "uv_fx_graph_horiz"}}, -1},
          {"line slider",
           {20, 30, 211, 41},
           {{0, "uv_sp_body_01"}, {1, "uv_sp_thumb_01"}, {2, "uv_sp_horiz_01"}},
           kPan},
          {"text", {216, 29, 270, 43}, {{0, "uv_fx_button_50"}}, kPan, -1, kBox}},
         {{0, {76, 6}, {183, 6}, {8, 5}}}},
        {"colour pot", [](GFXCreate& f) { return f.CreateColorPot(kMain, kPan, 20, 30, 2); },
         {{"line pot", {20, 30, 94, 103}, {{0, "fx_thumb_01_00_2"}, {2, "fx_rad_01_00_2"}}, kPan}},
         {},
         {{0, {35, 35}, 24, 250, 290, -1, -1}}},
        {"edit field 14 W74", [](GFXCreate& f) { return f.CreateEditField14W74(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 94, 46}, {{0, "fx_button_14"}}, kShape}}},
        {"edit field 48", [](GFXCreate& f) { return f.CreateEditField48(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 77, 44}, {{0, "uv_ruk5_button_48"}}, kShape}}},
        {"amp edit field 04", [](GFXCreate& f) { return f.CreateAmpEditField04(kMain, kShape, 20, 30); },
         {{"pop-up", {20, 30, 130, 52}, {{0, "fx_button_amp04"}}, kShape}}},
        {"short vertical fader", [](GFXCreate& f) { return f.CreateShortVerticalFader(kMain, kBox, kGain, 20, 30); },
         {{"picture", {32, 132, 40, 232}, {{0, "uv_fx_graph_vert"}}, -1},
          {"slider", {32, 30, 57, 146}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}}, kGain},
          {"text", {19, 145, 69, 159}, {{0, "uv_fx_button_49"}}, kGain}},
         {{0, {12, 103}, {12, 12}, {12, 12}}}},
        {"vertical fader without scale",
         [](GFXCreate& f) { return f.CreateVerticalFaderNoScale(kMain, kBox, kGain, 20, 30); },
         {{"slider", {32, 30, 57, 154}, {{0, "uv_fx_thumb_01_a"}, {2, "uv_fx_vert_01_00"}}, kGain},
          {"text", {19, 153, 69, 167}, {{0, "uv_fx_button_49"}}, kGain}},
         {{0, {12, 111}, {12, 12}, {12, 12}}}},
        {"small vertical fader", [](GFXCreate& f) { return f.CreateSmallVerticalFader(kMain, kGain, 20, 30); },
         {{"slider", {20, 30, 50, 130}, {{0, "fx_thumb_01_00"}, {2, "fx_vert_01_00"}}, kGain}},
         {{0, {12, 88}, {12, 12}, {11.5f, 11.5f}}}},
        {"surround fader 90", [](GFXCreate& f) { return f.CreateSurroundCompFader90(kMain, kBox, kGain, 20, 30); },
         {{"slider", {49, 30, 56, 120}, {{0, "uv_ruk5_thumb_02_surrcomp"}}, kGain},
          {"text", {20, 120, 56, 129}, {}, kGain}}},
        {"horizontal double slider near",
         [](GFXCreate& f) { return f.CreateHorizontalDoubleSliderNear(kMain, kBox, kGain, 20, 30); },
         {{"mirror",
           {20, 42, 164, 67},
           {{0, "uv_fx_thumb_01_b"}, {1, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_01_00"}},
           kGain,
           kGain},
          {"text", {65, 29, 119, 43}, {{0, "uv_fx_button_50"}}, kGain}}},
        {"wide double slider with labels",
         [](GFXCreate& f) { return f.CreateWideDoubleSliderLabels(kMain, kBox, kBox2, kPan, kGain, 20, 30); },
         {{"double",
           {80, 31, 355, 41},
           {{0, "uv_fx_thumb_01_b"}, {1, "uv_fx_thumb_01_b"}, {2, "uv_fx_horiz_04_00"}},
           kGain,
           kPan},
          {"text", {20, 30, 72, 41}, {}, kGain, -1, kBox},
          {"text", {363, 30, 415, 41}, {}, kPan, -1, kBox2}},
         {{0, {7, 5}, {266, 5}, {12, 12}}, {1, {7, 5}, {266, 5}, {12, 12}}}},
        {"pan slider", [](GFXCreate& f) { return f.CreatePanSlider(kMain, kPan, 20, 30); },
         {{"line slider", {20, 30, 152, 46}, {{1, "sp_thumb_01"}}, kPan}},
         {{0, {9, 7.8f}, {123, 7.8f}, {7, 6}}}},
        {"value label inset", [](GFXCreate& f) { return f.CreateValueLabelInset(kBox, kGain, 20, 30, 60, 12); },
         {{"text", {20, 30, 80, 42}, {}, kGain, -1, kBox}}},
        {"knob 08", [](GFXCreate& f) { return f.CreateKnob08(kMain, kBox, kGain, 20, 30); },
         {{"knob", {20, 30, 94, 103}, {{0, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_08_00"}}, kGain},
          {"text", {29, 100, 83, 114}, {{0, "uv_fx_button_50"}}, kGain}},
         {},
         {{0, {36, 36}, 11.5f, 244, 296, 20, 28}}},
        {"bare knob", [](GFXCreate& f) { return f.CreateBareKnob(kMain, kGain, 20, 30); },
         {{"knob", {20, 30, 94, 103}, {{0, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_01_00"}}, kGain}}},
        {"amp pot 41", [](GFXCreate& f) { return f.CreateAmpPot41(kMain, kGain, 20, 30); },
         {{"line pot", {20, 30, 61, 71}, {{0, "fx_thumb_amp02"}}, kGain}},
         {},
         {{0, {21, 20}, 12, 225, 315, 14, 28}}},
        {"knob", [](GFXCreate& f) { return f.CreateKnob(kMain, kBox, kGain, 20, 30); },
         {{"knob", {20, 30, 94, 103}, {{0, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_01_00"}}, kGain},
          {"text", {29, 100, 83, 114}, {{0, "uv_fx_button_50"}}, kGain}},
         {},
         {{0, {36, 36}, 11.5f, 244, 296, 20, 28}}},
        {"centre knob", [](GFXCreate& f) { return f.CreateCenterKnob(kMain, kBox, kGain, 20, 30); },
         {{"knob", {20, 30, 94, 103}, {{0, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_06_00"}}, kGain},
          {"text", {29, 100, 83, 114}, {{0, "uv_fx_button_50"}}, kGain}},
         {},
         {{0, {36, 36}, 11.5f, 269.95f, 270.05f, 20, 28}}},
        {"centre knob, value right",
         [](GFXCreate& f) { return f.CreateCenterKnobValueRight(kMain, kBox, kGain, 20, 30); },
         {{"knob", {20, 32, 94, 105}, {{0, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_06_00"}}, kGain},
          {"text", {84, 29, 138, 43}, {{0, "uv_fx_button_50"}}, kGain}}},
        {"surround knob", [](GFXCreate& f) { return f.CreateSurroundCompKnob(kMain, kBox, kGain, 20, 30); },
         {{"knob", {23, 30, 59, 66}, {{0, "uv_ruk5_thumb_01_surrcomp"}, {2, "uv_ruk5_rad_surrcomp"}}, kGain},
          {"text", {20, 73, 62, 82}, {}, kGain}},
         {},
         {{0, {18, 18}, 6, 250, 290, 12, 18}}},
        {"dual knob", [](GFXCreate& f) { return f.CreateDualKnob(kMain, kGain, kPan, 20, 30); },
         {{"dual knob",
           {20, 30, 127, 137},
           {{0, "uv_ruk5_thumb_15_00"}, {1, "uv_ruk5_thumb_15_00"}, {2, "uv_fx_rad_05_00"}, {3, "uv_fx_rad_04_00"}},
           kGain,
           kPan}},
         {},
         {{0, {54, 54}, 32, 180, 0, 38, 46}, {1, {54, 54}, 10, 269.95f, 270.05f, 18, 26}}},
        {"amp pot 39", [](GFXCreate& f) { return f.CreateAmpPot39(kMain, kGain, 20, 30); },
         {{"line pot", {20, 30, 59, 65}, {{0, "fx_thumb_amp02"}}, kGain}},
         {},
         {{0, {19.25f, 18.5f}, 12.75f, 225, 315, 13.5f, 23}}},
        {"surround pot", [](GFXCreate& f) { return f.CreateSurroundCompPot(kMain, kBox, kGain, 20, 30); },
         {{"line pot", {23, 30, 59, 66}, {{0, "uv_ruk5_thumb_01_surrcomp"}}, kGain},
          {"text", {20, 73, 62, 82}, {}, kGain}},
         {},
         {{0, {18, 18}, 6, 250, 290, 12, 18}}},
    };
    return rows;
}

class FXCreateLayoutTest : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        StartToolkit(home_);
        CacheRowImages();
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-create-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

TEST_P(FXCreateLayoutTest, MakesWhatItsManifestSays) {
    const Row& row = Rows()[GetParam()];
    SCOPED_TRACE(row.name);
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  GView* main = row.make(factory);
                  const std::vector<GView*>& made = root->GetChildren();
                  ASSERT_EQ(made.size(), row.made.size());
                  for (size_t i = 0; i < made.size(); ++i) {
                      const Made& expected = row.made[i];
                      SCOPED_TRACE(testing::Message() << "view " << i);
                      EXPECT_EQ(KindOf(made[i]), expected.kind);
                      EXPECT_EQ(made[i]->GetFrame(), expected.frame);
                      EXPECT_EQ(ImagesOf(made[i]), expected.images);
                      auto* control = dynamic_cast<GControl*>(made[i]);
                      EXPECT_EQ(control ? control->GetValueParamId(0) : -1, expected.parameter);
                      if (expected.parameter1 >= 0) EXPECT_EQ(control->GetValueParamId(1), expected.parameter1);
                      if (expected.id >= 0) EXPECT_EQ(shell.GetControl(expected.id), control);
                  }
                  for (const Track& track : row.tracks) {
                      auto* slider = dynamic_cast<GSliderLinear*>(main);
                      ASSERT_NE(slider, nullptr);
                      EXPECT_EQ(slider->GetTrackStart(track.index), track.start);
                      EXPECT_EQ(slider->GetTrackEnd(track.index), track.end);
                      EXPECT_EQ(slider->GetThumbOffset(track.index), track.thumbOffset);
                  }
                  for (const Ring& ring : row.rings) {
                      auto* knob = dynamic_cast<GSliderRadial*>(main);
                      ASSERT_NE(knob, nullptr);
                      EXPECT_EQ(knob->GetCenter(ring.index), ring.centre);
                      EXPECT_FLOAT_EQ(knob->GetRadius(ring.index), ring.radius);
                      EXPECT_FLOAT_EQ(knob->GetStartAngle(ring.index), ring.startAngle);
                      EXPECT_FLOAT_EQ(knob->GetEndAngle(ring.index), ring.endAngle);
                      if (ring.inner < 0) continue;
                      EXPECT_FLOAT_EQ(knob->GetInnerRadius(ring.index), ring.inner);
                      EXPECT_FLOAT_EQ(knob->GetOuterRadius(ring.index), ring.outer);
                  }
              }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Rows, FXCreateLayoutTest, ::testing::Range<size_t>(0, Rows().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = Rows()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class FXCreateTest : public FXCreateLayoutTest {};

TEST_F(FXCreateTest, ShortConstructorTakesNinePointText) {
    GFXCreate standard(&shell_);
    GCreate base(&shell_);
    EXPECT_EQ(standard.GetTextSize(), 9.0f);
    EXPECT_EQ(base.GetTextSize(), 11.0f);
    EXPECT_EQ(standard.GetTextAlignment(), base.GetTextAlignment());
    EXPECT_EQ(standard.GetTextFont(), base.GetTextFont());
    EXPECT_TRUE(standard.GetBindToShell());
}

TEST_F(FXCreateTest, CentreKnobsPinNinetyDegreesToTheMiddle) {
    struct Case {
        long parameter;
        bool rounded;
        long middle;
    };
    // Steps: -100..100 in 200 steps has its 0 at step 100; 0..7 has 7 steps.
    const Case cases[] = {{kPan, true, 100}, {kSeven, true, 4}, {kSeven, false, 3}, {kPan, false, 100}};
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  long id = 7;
                  for (const Case& c : cases) {
                      GFXKnob* knob = c.rounded ? factory.CreateCenterKnob(id, id + 1, c.parameter, 0, 0)
                                                : factory.CreateCenterKnob2(id, id + 1, c.parameter, 0, 0);
                      EXPECT_FLOAT_EQ(knob->GetAuxAngle(0), 90.0f);
                      EXPECT_EQ(knob->GetAuxValue(0), c.middle) << c.parameter << " " << c.rounded;
                      id += 2;
                  }
              }),
              1);
}

TEST_F(FXCreateTest, ValueBoxesHaveNoSecondColourAndTheDisplayItsOwnRange) {
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  GTextControl* inset = factory.CreateValueLabelInset(10, kGain, 0, 0, 60, 12);
                  // Three pixels in from the left, seven past the right; right aligned.
                  EXPECT_EQ(inset->GetTextRect(), (GView::Rect{3, 0, 67, 12}));
                  EXPECT_EQ(inset->GetTextInfo(0, 1).GetTextAlignment(), kAlignMiddleRight);
                  GTextControl* box = factory.CreateValueField50(7, kGain, 0, 0);
                  for (long state = 0; state < 3; ++state)
                      EXPECT_EQ(box->GetTextInfo(0, state).GetTextSecondColor(), (GRGB{0, 0, 0, 0}));
                  EXPECT_EQ(box->GetTextRect(), (GView::Rect{1, 1, 53, 13}));
                  GTextControl* display = factory.CreateValueDisplay52(8, 0, 0);
                  EXPECT_EQ(display->GetMinValue(0), 0);
                  EXPECT_EQ(display->GetMaxValue(0), 1000);
                  GPopUpMenu* stepping = factory.CreateEditFieldSized(9, kShape, 0, 0, 60, 14, true);
                  EXPECT_EQ(stepping->GetFrame(), (GView::Rect{0, 0, 60, 14}));
                  EXPECT_EQ(stepping->CountItems(), 3u);
              }),
              1);
}

TEST_F(FXCreateTest, ColourSchemesAndTheNearerThumb) {
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  // Index 0 leaves a pot's colours alone.
                  GImageSliderRadial* plain = factory.CreateColorPot(7, kPan, 0, 0, 0);
                  EXPECT_EQ(plain->GetImage(0)->GetName(), "fx_thumb_01_00");
                  // A press beside both thumbs takes the nearer one.
                  EXPECT_FALSE(factory.CreateBrenzaraDoubleFader(8, kGain, kPan, 0, 0)->IsSpanDragEnabled());
                  EXPECT_TRUE(factory.CreateBlueVerticalDoubleFader(9, kGain, kPan, 0, 0)->IsSpanDragEnabled());
              }),
              1);
}

TEST_F(FXCreateTest, ToggleImageShowsTheFrameOfItsValue) {
    ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                  GFXCreate factory(&shell);
                  factory.SetParent(root);
                  GImageValueControl* toggle = factory.CreateToggleImage09(7, 0, 0);
                  EXPECT_EQ(toggle->GetMinValue(0), 0);
                  EXPECT_EQ(toggle->GetMaxValue(0), 1);
                  EXPECT_TRUE(toggle->IsValueEnabled(0));
                  toggle->SetValue(0, false, false, false, 0, 0);
                  EXPECT_EQ(toggle->GetShownColumn(), 0);
                  toggle->SetValue(1, false, false, false, 0, 0);
                  EXPECT_EQ(toggle->GetShownColumn(), 1);
                  // A range past the tiles shows the last one.
                  toggle->SetValueRange(5, 0, 9, 0);
                  EXPECT_EQ(toggle->GetShownColumn(), 1);
              }),
              1);
}

TEST_F(FXCreateTest, AnIdOutsideTheTableKeepsWhatWasMadeBefore) {
    long result = shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
        GFXCreate factory(&shell);
        factory.SetParent(root);
        EXPECT_THROW(factory.CreateHorizontalSlider(7, kControlCount, kGain, 0, 0), GSystemException);
        // The scale and the slider were made and registered before the box.
        EXPECT_EQ(root->GetChildren().size(), 3u);
        EXPECT_NE(shell.GetControl(7), nullptr);
    });
    EXPECT_EQ(result, 1);
}

}  // namespace
