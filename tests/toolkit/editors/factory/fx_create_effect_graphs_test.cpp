// The standard factory's per-effect graphs and pictures, checked against a
// table written from their definitions: class, size, overlay, table entry,
// plot rectangle and curve origin; then the bound values, the tremolo's
// curve bands, the drive's plane, the binaural panner's styles and the
// spectral gate's pictures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_binaural_pan.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_panner.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/edit_matrix.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

namespace fs = std::filesystem;
using namespace factory_test;
using Rect = GView::Rect;
using Point = GView::Point;

constexpr GRGB kBlue{255, 133, 210, 245};

std::string ImageName(const GImageArrayMixin& widget, long imageId) {
    const GRP<GImage> image = widget.GetImage(imageId);
    return image ? image->GetName() : std::string();
}

class FXCreateEffectGraphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartToolkit(home_);
        // Blank overlays at the sizes of the graphs that show them.
        CacheImage("uv_fx_graph_brondel", 381, 101);
        CacheImage("fx_graph_dunkaro", 114, 104);
        CacheImage("uv_fx_graph_sibrant_01", 152, 84);
        CacheImage("uv_fx_graph_sibrant_02", 152, 84);
        CacheImage("uv_fx_graph_breitan", 274, 151);
        CacheImage("uv_fx_graph_brilzo", 151, 99);
        CacheImage("uv_fx_graph_prismak", 150, 98);
        CacheImage("uv_fx_graph_prismak_01", 150, 98);
        CacheImage("uv_fx_graph_prismak_02", 9, 5);
        CacheImage("uv_fx_graph_prismak_03", 9, 5);
        CacheImage("uv_fx_graph_pulvin", 228, 150);
        CacheImage("uv_fx_graph_grondo", 158, 149);
        CacheImage("uv_fx_graph_clarvik", 128, 256);
        CacheImage("uv_fx_graph_contorel", 147, 86);
        CacheImage("uv_fx_graph_kolvan", 434, 96);
        CacheImage("uv_fx_graph_brutzel", 63, 63);
        CacheImage("uv_bp_graph_01", 113, 92);
        CacheImage("uv_bp_thumb_01", 16, 16);
        CacheImage("uv_fx_button_47_00", 6, 4);
        CacheImage("uv_fx_button_48_00", 6, 4);
        ASSERT_EQ(shell_.Init(), 0);
    }
    void TearDown() override {
        shell_.CloseEditor();
        StopToolkit(home_);
    }
    void Build(const std::function<void(GFXCreate&, GView*)>& lay) {
        ASSERT_EQ(shell_.BuildWith([&](CFactoryTestShell& shell, GView* root) {
                      GFXCreate factory(&shell);
                      factory.SetParent(root);
                      lay(factory, root);
                  }),
                  1);
    }

    fs::path home_ = fs::temp_directory_path() / ("fx-effect-graphs-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
};

// A curve graph's plot and first origin, where the table gives them.
struct TPlot {
    Rect graphRect;
    Point origin;
};

struct TGraphRow {
    const char* name;
    std::function<GView*(GFXCreate&)> make;
    long w, h;
    const char* overlay;
    bool registered;
    std::optional<TPlot> plot;
};

template <typename Graph>
Rect GraphRectOf(GView* view) {
    return dynamic_cast<Graph*>(view)->GetGraphRect();
}

TEST_F(FXCreateEffectGraphsTest, EachGraphHasItsSizeOverlayEntryAndPlot) {
    // Plots run from the inset to four pixels inside the lower right corner
    // (W - 4, H - 4); curves start at the plot's lower left unless said.
    const std::vector<TGraphRow> rows = {
        {"five-band EQ", [](GFXCreate& f) { return f.CreateBrondelGraph(1, 10, 20); }, 381, 101,
         "uv_fx_graph_brondel", false, TPlot{{0, 0, 381, 101}, {0, (0 + 101) / 2.0f + 1}}},
        {"compressor, older overlay", [](GFXCreate& f) { return f.CreateDunkaroGraphFx(2, 10, 20); }, 114, 104,
         "fx_graph_dunkaro", false, TPlot{{5, 5, 110, 100}, {5, 100}}},
        {"de-esser detector", [](GFXCreate& f) { return f.CreateSibrantGraph1(3, 10, 20); }, 152, 84,
         "uv_fx_graph_sibrant_01", false, TPlot{{2, 2, 148, 80}, {2, 80}}},
        {"de-esser suppression", [](GFXCreate& f) { return f.CreateSibrantGraph2(4, 10, 20); }, 152, 84,
         "uv_fx_graph_sibrant_02", false, TPlot{{2, 2, 148, 80}, {2, 80}}},
        {"band spreader", [](GFXCreate& f) { return f.CreateBreitanGraph(5, 10, 20); }, 274, 151,
         "uv_fx_graph_breitan", false, TPlot{{5, 5, 270, 147}, {5, 147}}},
        {"harmonic exciter", [](GFXCreate& f) { return f.CreateHarmonicExciterGraph(16, 10, 20); }, 151, 99,
         "uv_fx_graph_brilzo", false, TPlot{{2, 2, 151 - 4, 99 - 4}, {2, 99 - 4}}},
        {"spectral gate", [](GFXCreate& f) { return f.CreatePrismakGraph(17, 10, 20); }, 150, 98,
         "uv_fx_graph_prismak", true, std::nullopt},
        {"tremolo", [](GFXCreate& f) { return f.CreatePulvinGraph(6, 10, 20, 1); }, 228, 150,
         "uv_fx_graph_pulvin", false, TPlot{{2, 2, 224, 146}, {0, 0.75f * (146 - 2)}}},
        {"sub-octave", [](GFXCreate& f) { return f.CreateGrondoGraph(7, 10, 20); }, 158, 149,
         "uv_fx_graph_grondo", true, TPlot{{2, 2, 154, 145}, {0, (145 - 2) / 4.0f}}},
        {"noise reduction", [](GFXCreate& f) { return f.CreateClarvikGraph(8, 0, 0, 0, 0, 10, 20); }, 128, 256,
         "uv_fx_graph_clarvik", true, std::nullopt},
        {"transient shaper", [](GFXCreate& f) { return f.CreateContorelGraph(9, 10, 20); }, 147, 86,
         "uv_fx_graph_contorel", true, std::nullopt},
        {"reverb envelope", [](GFXCreate& f) { return f.CreateKolvanGraph(10, 10, 20); }, 434, 96,
         "uv_fx_graph_kolvan", true, std::nullopt},
        {"drive picture 63", [](GFXCreate& f) { return f.CreateDistortionGraph(11, 10, 20); }, 63, 63,
         "uv_fx_graph_brutzel", false, std::nullopt},
        {"drive picture 64", [](GFXCreate& f) { return f.CreateOverdriveGraph(12, 10, 20); }, 64, 64,
         "uv_fx_graph_brutzel", false, std::nullopt},
        {"binaural ring", [](GFXCreate& f) { return f.CreateBinauralVavoraGraph(13, 0, 0, 0, 0, 0, 10, 20); }, 113,
         92, "", true, std::nullopt},
        {"binaural panner", [](GFXCreate& f) { return f.CreateBinauralPannerGraph(14, 0, 0, 10, 20); }, 113, 92,
         "uv_bp_graph_01", true, std::nullopt},
    };
    Build([&](GFXCreate& factory, GView* root) {
        for (const TGraphRow& row : rows) {
            SCOPED_TRACE(row.name);
            GView* view = row.make(factory);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetParent(), root);
            EXPECT_EQ(view->GetFrame(), (Rect{10, 20, 10.0f + row.w, 20.0f + row.h}));
            EXPECT_EQ(factory.GetControl(view->GetId()) == view, row.registered);
            auto* images = dynamic_cast<GImageArrayMixin*>(view);
            ASSERT_NE(images, nullptr);
            // The binaural ring's image 0 is its thumb.
            if (*row.overlay) {
                EXPECT_EQ(ImageName(*images, 0), row.overlay);
            }
            if (!row.plot) continue;
            auto* graph = dynamic_cast<GFXGraphCurve*>(view);
            ASSERT_NE(graph, nullptr);
            EXPECT_EQ(graph->GetGraphRect(), row.plot->graphRect);
            EXPECT_EQ(graph->GetCurveOrigin(0), row.plot->origin);
            EXPECT_EQ(graph->GetCurveColour(0), kBlue);
            // The curves lie over what is beneath, not the gradient.
            EXPECT_FALSE(graph->IsDirectDraw());
        }
    });
}

TEST_F(FXCreateEffectGraphsTest, NonCurveGraphsInsetTheirPlots) {
    Build([&](GFXCreate& factory, GView*) {
        EXPECT_EQ(factory.CreateClarvikGraph(1, 0, 0, 0, 0, 0, 0)->GetGraphRect(), (Rect{2, 2, 124, 252}));
        EXPECT_EQ(factory.CreateContorelGraph(2, 0, 0)->GetGraphRect(), (Rect{4, 4, 143, 82}));
        EXPECT_EQ(factory.CreateKolvanGraph(3, 0, 0)->GetGraphRect(), (Rect{4, 4, 430, 92}));
        GFXGraphSubBass* grondo = factory.CreateGrondoGraph(4, 0, 0);
        const float hg = 145 - 2;
        EXPECT_EQ(grondo->GetCurveOrigin(1), (Point{0, 3 * hg / 4 - 5}));
        EXPECT_EQ(grondo->GetFrameColour(0), (GRGB{255, 240, 237, 155}));
        EXPECT_EQ(grondo->GetFrameColour(1), (GRGB{255, 3, 245, 203}));
        EXPECT_EQ(grondo->GetCurveColour(1), kBlue);
    });
}

TEST_F(FXCreateEffectGraphsTest, NonzeroParametersBindTheValueOfTheirNumber) {
    Build([&](GFXCreate& factory, GView*) {
        struct TCase {
            const char* name;
            GControl* control;
            std::vector<long> parameters;
        };
        const std::vector<TCase> cases = {
            {"noise reduction", factory.CreateClarvikGraph(1, kGain, 0, kRatio, kPan, 0, 0), {kGain, 0, kRatio, kPan}},
            {"binaural ring", factory.CreateBinauralVavoraGraph(2, 0, kShape, kChoice, 0, kSeven, 0, 0),
             {0, kShape, kChoice, 0, kSeven}},
            {"binaural panner", factory.CreateBinauralPannerGraph(3, kPan, kHigh, 0, 0), {kPan, kHigh}},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.name);
            for (long id = 0; id < long(c.parameters.size()); ++id) {
                const GRP<GValue> value = c.control->GetValueObject(id);
                const long shown = value ? value->GetParameterId() : 0;
                EXPECT_EQ(shown, c.parameters[size_t(id)]) << "value " << id;
            }
        }
    });
}

TEST_F(FXCreateEffectGraphsTest, TheTremoloGraphSharesItsHeightAmongItsCurves) {
    const GRGB frameEnd{255, 63, 114, 90}, curveEnd{255, 196, 254, 228};
    const float hg = 146 - 2;
    Build([&](GFXCreate& factory, GView*) {
        GFXGraphCurve* two = factory.CreatePulvinGraph(1, 0, 0, 2);
        EXPECT_EQ(two->GetCurveOrigin(0), (Point{0, 0.5f * hg}));
        EXPECT_EQ(two->GetCurveOrigin(1), (Point{0, hg}));
        EXPECT_EQ(two->GetFrameColour(1), frameEnd);
        EXPECT_EQ(two->GetCurveColour(1), curveEnd);

        // Three curves: equal bands, colours from blue to the far ends.
        GFXGraphCurve* three = factory.CreatePulvinGraph(2, 0, 0, 3);
        for (long k = 0; k < 3; ++k) EXPECT_EQ(three->GetCurveOrigin(k), (Point{0, hg * float(k + 1) / 3}));
        EXPECT_EQ(three->GetCurveColour(0), kBlue);
        EXPECT_EQ(three->GetFrameColour(2), frameEnd);
        EXPECT_EQ(three->GetCurveColour(2), curveEnd);
        EXPECT_EQ(three->GetCurveColour(1), GMixRGBA(0.5f, kBlue, curveEnd));

        // Nine: only the eight slots get a place; the ninth is not stored.
        GFXGraphCurve* nine = factory.CreatePulvinGraph(3, 0, 0, 9);
        EXPECT_EQ(nine->GetCurveOrigin(7), (Point{0, hg * 8 / 9}));
        EXPECT_EQ(nine->GetFrameColour(7), GMixRGBA(7.0f / 8.0f, kBlue, frameEnd));

        // None: every slot keeps the graph's defaults.
        GFXGraphCurve* none = factory.CreatePulvinGraph(4, 0, 0, 0);
        GFXGraphCurve* plain = factory.CreateCurveGraph(5, 0, 0, 228, 150, nullptr);
        for (long k = 0; k < 8; ++k) {
            EXPECT_EQ(none->GetCurveOrigin(k), plain->GetCurveOrigin(k)) << k;
            EXPECT_EQ(none->GetCurveColour(k), GFXGraphCurve::kDefaultCurveColour) << k;
        }
    });
}

TEST_F(FXCreateEffectGraphsTest, TheDrivePictureLightsOnePlane) {
    Build([&](GFXCreate& factory, GView*) {
        GFXTalvenor* view = factory.CreateDistortionGraph(1, 0, 0);
        GImgPlaneSetPair& pair = view->GetPlaneSetPair();
        EXPECT_EQ(pair.GetWidth(), 63u);
        GImgPlane* plane = pair.GetCurrentPlane();
        ASSERT_NE(plane, nullptr);
        EXPECT_STREQ(plane->GetName(), "Plane 0");
        const std::pair<int, float> parameters[] = {{0, 1},    {1, 0.09f}, {2, 0.34f},  {3, 1},     {4, -1},
                                                    {9, -57.6f}, {20, 1},  {46, 0.88f}, {52, 0.64f}};
        for (const auto& [index, value] : parameters) EXPECT_FLOAT_EQ(plane->GetParam(index), value) << index;
        EXPECT_EQ(view->GetBackgroundColour(), (GRGB{255, 38, 46, 57}));
        GImgEffect effect;
        pair.GetEffect(effect);
        // The light from 90 degrees, 45 above the plane, kept in radians.
        EXPECT_NEAR(effect.angle, 3.14159265 / 2, 1e-5);
        EXPECT_NEAR(effect.elevation, 3.14159265 / 4, 1e-5);
    });
}

TEST_F(FXCreateEffectGraphsTest, TheBinauralPicturesCarryTheirThumbsAndStyles) {
    Build([&](GFXCreate& factory, GView*) {
        GFXGraphBinauralPanSpherical* ring = factory.CreateBinauralVavoraGraph(1, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(ImageName(*ring, 0), "uv_bp_thumb_01");
        EXPECT_EQ(ring->GetImageOffset(0), (GGeoPoint<float>{8, 8}));
        const GLineInfoMixin& lines = *ring;
        EXPECT_EQ(lines.GetInfo(0, 0)->GetLineColor(), (GRGB{50, 255, 255, 255}));
        EXPECT_EQ(lines.GetInfo(1, 0)->GetLineColor(), (GRGB{100, 0, 0, 0}));
        const std::pair<long, float> widths[] = {{0, 1.2f}, {2, 0.8f}, {3, 0.4f}, {4, 0.5f}, {5, 0.1f}};
        for (const auto& [part, width] : widths) EXPECT_EQ(lines.GetInfo(part, 0)->GetLineWidth(), width) << part;
        EXPECT_EQ(static_cast<const GFillInfoMixin&>(*ring).GetInfo(1, 0)->GetFillColor(), (GRGB{50, 0, 0, 0}));

        GFXGraphPanner* panner = factory.CreateBinauralPannerGraph(2, 0, 0, 0, 0);
        EXPECT_EQ(ImageName(*panner, 1), "uv_bp_thumb_01");
        EXPECT_EQ(panner->GetImageOffset(0), (GGeoPoint<float>{58, 47}));
        EXPECT_EQ(panner->GetImageOffset(1), (GGeoPoint<float>{8, 8}));
    });
}

// Over the band picture: the overlay, the same marker for the left and
// right levels, and one each above and below the band's level.
TEST_F(FXCreateEffectGraphsTest, TheSpectralGateGraphCarriesItsFivePictures) {
    Build([&](GFXCreate& factory, GView*) {
        GFXGraphSpectralGate* graph = factory.CreatePrismakGraph(1, 257, 12);
        const char* const expected[] = {"uv_fx_graph_prismak", "uv_fx_graph_prismak_01", "uv_fx_graph_prismak_01",
                                        "uv_fx_graph_prismak_02", "uv_fx_graph_prismak_03"};
        for (long slot = 0; slot < 5; ++slot) EXPECT_EQ(ImageName(*graph, slot), expected[slot]) << slot;
        EXPECT_FALSE(graph->GetImage(5));
    });
}

TEST_F(FXCreateEffectGraphsTest, StepMatricesLayTheirCellsAndBindFromValueOne) {
    Build([&](GFXCreate& factory, GView*) {
        long eight[33] = {};
        eight[0] = kPan;     // value 1, the selected column
        eight[1] = kGain;    // value 2, column 0's switch
        eight[32] = kHigh;   // value 33, the last cell
        GEditMatrix* big = factory.CreateStepMatrix8x3(1, eight, 10, 20, 30, 24);
        EXPECT_EQ(factory.GetControl(1), big);
        EXPECT_EQ(big->GetFrame(), (Rect{10, 20, 10 + 8 * 30, 20 + 3 * 24}));
        EXPECT_EQ(big->GetValueParamId(1), kPan);
        EXPECT_EQ(big->GetValueParamId(2), kGain);
        EXPECT_EQ(big->GetValueParamId(33), kHigh);
        EXPECT_EQ(big->GetValueParamId(3), 0);
        const GEditMatrix::TGeometry& geometry = big->GetGeometry();
        EXPECT_EQ(geometry.textRect, (GGeoRect<float>{0, 0, 30 - 4, 17}));
        EXPECT_EQ(geometry.upArrowOffset, (GGeoPoint<float>{30 - 8, 4}));
        EXPECT_EQ(geometry.downArrowOffset, (GGeoPoint<float>{30 - 8, 8}));
        EXPECT_EQ(ImageName(*big, 0), "uv_fx_button_47_00");
        EXPECT_EQ(ImageName(*big, 1), "uv_fx_button_48_00");
        for (long row = 0; row < 3; ++row)
            for (long column = 0; column < 8; ++column) {
                const GEditMatrix::TCell* cell = big->FindCell(column, row);
                ASSERT_NE(cell, nullptr) << column << "," << row;
                EXPECT_EQ(cell->valueId, 10 + 8 * row + column);
            }
        const GFillInfoMixin& fills = *big;
        EXPECT_EQ(fills.GetInfo(1000, 0)->GetFillColor(), (GRGB{0, 0, 0, 0}));
        // The hovered part's state 0 takes the first step's tint after its
        // clear start; the last step is blue.
        EXPECT_EQ(fills.GetInfo(1002, 0)->GetFillColor(), (GRGB{100, 255, 0, 0}));
        EXPECT_EQ(fills.GetInfo(1001, 7)->GetFillColor(), (GRGB{100, 0, 80, 255}));
        const GTextInfoMixin& texts = *big;
        EXPECT_EQ(texts.GetInfo(0, 0)->GetTextSize(), 11.0f);
        EXPECT_EQ(texts.GetInfo(0, GEditMatrix::kCellDisabled)->GetTextColor(), (GRGB{100, 100, 100, 100}));
        EXPECT_EQ(texts.GetInfo(1001, 0)->GetTextSize(), 0.0f);

        long four[13] = {};
        four[12] = kRatio;  // value 13
        GEditMatrix* small = factory.CreateStepMatrix4x2(2, four, 0, 0, 40, 20);
        EXPECT_EQ(small->GetFrame(), (Rect{0, 0, 160, 40}));
        EXPECT_EQ(small->GetValueParamId(13), kRatio);
        for (long column = 0; column < 4; ++column) {
            EXPECT_EQ(small->FindCell(column, 0)->valueId, 6 + column);
            EXPECT_EQ(small->FindCell(column, 0)->offset, (GGeoPoint<float>{2, 2}));
            EXPECT_EQ(small->FindCell(column, 1)->valueId, 10 + column);
            EXPECT_EQ(small->FindCell(column, 1)->offset, (GGeoPoint<float>{2, 0}));
        }
        EXPECT_EQ(static_cast<const GFillInfoMixin&>(*small).GetInfo(1001, 3)->GetFillColor(),
                  (GRGB{25, 255, 255, 255}));
        EXPECT_EQ(static_cast<const GTextInfoMixin&>(*small).GetInfo(0, 0)->GetTextSize(), factory.GetTextSize());
    });
}

}  // namespace
