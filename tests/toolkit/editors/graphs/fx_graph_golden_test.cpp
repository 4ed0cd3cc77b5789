// Each kind of effect graph fed with data as its editor would feed it,
// drawn in a root on a recording host and compared pixel for pixel with a
// picture kept beside the test; each is drawn twice, in two fresh roots,
// and must come out the same both times.
//
// The pictures in data/ were written once from this test's own output (left
// in the build folder under test-output/toolkit_fx_graphs_tests), after
// that output had been inspected by eye. When a drawing change is meant,
// inspect the new pictures before replacing the kept ones.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/graphs/graph_screen.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_level.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr long kMargin = 10;
constexpr GRGB kScale(255, 150, 160, 170);

// The artist's overlay as a test can draw it: a frame and a tick every 10
// pixels along the bottom, transparent inside.
GRP<GImage> Overlay(long width, long height, const std::string& name) {
    GRP<GImage> picture = GImage::CreateBlank(width, height, kPixelFormatARGB);
    picture->Fill(GRGB(0, 0, 0, 0));
    const GMode copy(kModeSrc, 255);
    for (long x = 0; x < width; ++x) {
        picture->SetPixel(x, 0, kScale, copy);
        picture->SetPixel(x, height - 1, kScale, copy);
    }
    for (long y = 0; y < height; ++y) {
        picture->SetPixel(0, y, kScale, copy);
        picture->SetPixel(width - 1, y, kScale, copy);
    }
    for (long x = 10; x < width; x += 10)
        for (long y = height - 4; y < height; ++y) picture->SetPixel(x, y, kScale, copy);
    picture->SetName(name);
    return picture;
}

std::vector<long> Sampled(long count, const std::function<double(double)>& f) {
    std::vector<long> values;
    for (long x = 0; x < count; ++x) values.push_back(std::lround(f(static_cast<double>(x))));
    return values;
}

GView::TInfo At(long width, long height) { return FxGraphInfo(1, kMargin, kMargin, width, height); }

struct Kind {
    std::string name;
    long width, height;
    std::function<void(GView& root)> build;
};

// A peak and a shelf over the shared gradient background.
void BuildCurve(GView& root) {
    auto* graph = new GFXGraphCurve(&root, At(160, 90), 0);
    graph->SetImage(0, Overlay(160, 90, "golden_curve_overlay"), 0);
    graph->SetCurveOrigin(0, {0, 60});
    const std::vector<long> peak = Sampled(160, [](double x) { return -40 * std::exp(-std::pow((x - 60) / 15, 2)); });
    graph->SetCurve(peak.data(), static_cast<long>(peak.size()), 0);
    graph->SetCurveOrigin(1, {0, 30});
    graph->SetCurveColour(1, gColourOrange);
    const std::vector<long> shelf = Sampled(160, [](double x) { return 15 * std::tanh((x - 100) / 10); });
    graph->SetCurve(shelf.data(), static_cast<long>(shelf.size()), 1);
}

// Laid out as the sub-octave editor lays it out, over what lies beneath.
void BuildSubBass(GView& root) {
    auto* graph = new GFXGraphSubBass(&root, At(158, 149), 0);
    graph->SetImage(0, Overlay(158, 149, "golden_sub_bass_overlay"), 0);
    graph->SetDirectDraw(false);
    graph->SetGraphRect({2, 2, 154, 145});
    const float hg = 143;
    graph->SetCurveOrigin(0, {0, hg / 4});
    graph->SetCurveOrigin(1, {0, 3 * hg / 4 - 5});
    graph->SetFrameColour(0, GRGB(255, 240, 237, 155));
    graph->SetFrameColour(1, GRGB(255, 3, 245, 203));
    graph->SetCurveColour(0, gColourBlue);
    graph->SetCurveColour(1, gColourBlue);
    graph->SetBandCentre(0.3f, 0);
    graph->SetBandWidth(0.2f, 0);
    graph->SetBandCentre(0.65f, 1);
    graph->SetBandWidth(0.3f, 1);
    const std::vector<long> low = Sampled(154, [](double x) { return 20 / (1 + std::pow(x / 45, 4)); });
    const std::vector<long> high = Sampled(154, [](double x) { return -25 / (1 + std::pow(100 / (x + 1), 4)); });
    graph->SetCurve(low.data(), static_cast<long>(low.size()), 0);
    graph->SetCurve(high.data(), static_cast<long>(high.size()), 1);
}

void BuildSpectralGate(GView& root) {
    auto* gate = new GFXGraphSpectralGate(&root, At(121, 101), 0);
    gate->SetImage(0, Overlay(121, 101, "golden_gate_overlay"), 0);
    gate->SetImage(1, FlatPicture(8, 80, GRGB(255, 90, 140, 220), "golden_gate_left"), 0);
    gate->SetImage(2, FlatPicture(8, 80, GRGB(255, 90, 220, 140), "golden_gate_right"), 0);
    gate->SetImage(3, FlatPicture(121, 10, GRGB(255, 70, 70, 110), "golden_gate_upper"), 0);
    gate->SetImage(4, FlatPicture(121, 6, GRGB(255, 110, 70, 70), "golden_gate_lower"), 0);
    gate->SetStepCount(5, 100);
    gate->SetStepCount(7, 127);
    gate->SetMarkerValue(1, 100 + -30);
    gate->SetMarkerValue(2, 100 + -10);
    gate->SetMarkerValue(3, 100 + 12);
    gate->SetMarkerValue(4, 100 + -40);
    gate->SetMarkerValue(5, 100 + -50);
    gate->SetMarkerValue(6, 3000);
    gate->SetMarkerValue(7, 70);
}

void BuildLevel(GView& root) {
    auto* level = new GFXGraphLevel(&root, At(100, 50), 0);
    level->SetImage(0, Overlay(100, 50, "golden_level_overlay"), 0);
}

// An attack, decay, sustain and release shape, filled with a vertical
// gradient under its outline.
void BuildEnvelope(GView& root) {
    auto* graph = new GFXGraphEnvelope(&root, At(147, 86), 0);
    graph->SetDirectDraw(false);
    graph->SetImage(0, Overlay(147, 86, "golden_envelope_overlay"), 0);
    graph->AddPath();
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetStop(GRGB(255, 133, 210, 245), 0, 0.0f);
    gradient->SetStop(GRGB(255, 20, 40, 60), 1, 1.0f);
    gradient->SetType(kGradientVertical);
    graph->SetDrawableGradient(0, gradient);
    graph->SetDrawableLineColor(0, GRGB(255, 255, 255, 255));
    graph->SetDrawableLineWidth(0, 1);
    const float points[][2] = {{4, 82}, {24, 8}, {50, 40}, {100, 40}, {140, 82}};
    graph->AddMoveTo(0, points[0][0], points[0][1]);
    for (size_t i = 1; i < std::size(points); ++i) graph->AddLineTo(0, points[i][0], points[i][1]);
    graph->AddLineTo(0, points[0][0], points[0][1]);
}

void BuildDenoiser(GView& root) {
    auto* graph = new GFXGraphDenoiser(&root, At(124, 250), 0);
    graph->SetImage(0, Overlay(124, 250, "golden_denoiser_overlay"), 0);
    graph->SetGraphRect({2, 2, 122, 248});
    const long values[] = {60, 45, 70, 30};
    for (long id = 0; id < 4; ++id) {
        graph->SetValueRange(0, 0, 100, id);
        graph->SetValue(values[id], false, false, false, id, 0);
    }
}

// The distortion graphs' square picture: a lit plane centred on black.
void BuildTalvenor(GView& root) {
    auto* view = new GFXTalvenor(&root, At(63, 63), GRGB(255, 0, 0, 0));
    view->SetImage(0, Overlay(63, 63, "golden_talvenor_overlay"), 0);
    GImgPlaneSet& set = view->GetPlaneSetPair().GetKey(0);
    set = GImgPlaneSet(41, 41);
    GImgPlane plane("disc");
    plane.SetParam(GImgFunctor::kInnerSize0, 0.6f);
    plane.SetParam(GImgFunctor::kInnerSize1, 0.6f);
    plane.SetParam(GImgFunctor::kBorderSize0, 0.3f);
    plane.SetParam(GImgFunctor::kBorderSize1, 0.3f);
    plane.SetParam(GImgFunctor::kHeight, 0.8f);
    plane.SetColor(GRGB(255, 220, 120, 40));
    set.AddPlane(plane);
    set.Render();
}

// The view's pixels as rows of RGBA bytes.
std::vector<uint8_t> Render(const Kind& kind) {
    FxGraphScreen screen;
    kind.build(screen.root);
    screen.Open();
    screen.root.RedrawAll();
    std::vector<uint8_t> rgba;
    for (long y = 0; y < kind.height; ++y)
        for (long x = 0; x < kind.width; ++x) {
            const GRGB c = screen.Pixel(kMargin + x, kMargin + y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return rgba;
}

std::string OutputFolder() {
    const std::string folder = std::string(SENVOLA_BINARY_DIR) + "/test-output/toolkit_fx_graphs_tests";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(FxGraphGolden, EachKindMatchesItsKeptPictureAndDrawsTheSameTwice) {
    const Kind kinds[] = {
        {"curve", 160, 90, BuildCurve},
        {"sub_bass", 158, 149, BuildSubBass},
        {"spectral_gate", 121, 101, BuildSpectralGate},
        {"level", 100, 50, BuildLevel},
        {"envelope", 147, 86, BuildEnvelope},
        {"denoiser", 124, 250, BuildDenoiser},
        {"talvenor", 63, 63, BuildTalvenor},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<uint8_t> first = Render(kind), second = Render(kind);
        golden_png::WritePng(OutputFolder() + "/" + kind.name + ".png", first, kind.width, kind.height);
        EXPECT_EQ(first, second) << "two drawings differ";

        std::vector<uint8_t> kept;
        long width = 0, height = 0;
        const std::string path =
            std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/graphs/data/fx_graph_" + kind.name + ".png";
        if (!golden_png::ReadPng(path, kept, width, height)) {
            ADD_FAILURE() << "no kept picture " << path;
            continue;
        }
        if (width != kind.width || height != kind.height) {
            ADD_FAILURE() << "kept picture is " << width << " x " << height;
            continue;
        }
        long differing = 0, firstAt = -1;
        for (size_t i = 0; i < first.size(); i += 4) {
            if (std::equal(first.begin() + i, first.begin() + i + 4, kept.begin() + i)) continue;
            if (firstAt < 0) firstAt = static_cast<long>(i / 4);
            ++differing;
        }
        EXPECT_EQ(differing, 0) << "first at x " << firstAt % kind.width << ", y " << firstAt / kind.width;
    }
}
