// Every built-in editor opened on the program's artwork in a real host view
// off screen: each of its controls is named by a label that its picture
// carries beside it (the labels tables of the bundles, drawn into the
// backgrounds, or a caption the editor writes itself), and no label lies
// under a control.

#include <gtest/gtest.h>
#include <QTest>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/delay/delay_family.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/eq_filter_family.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/reverb_family.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"
#include "tools/bundle-images/labels.h"
#include "tools/bundle-images/manifest.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using Box = GGeoRect<float>;

// A name this far from its control, or nearer, is beside it.
constexpr float kNear = 12;
// The size the generator writes the names in.
constexpr float kLabelSize = 9;

// The controls named only by their tips, by background and parameter name,
// and why.
struct Unnamed {
    const char* background;
    const char* parameter;
    const char* why;
};
const Unnamed kUnnamed[] = {
    {"zell_back_fb", "Slope", "the menu lies on the A/B fader's frame, with no background beside it"},
    {"zell_back_fb", "HiBand Mode", "the button sits between the band graph, the boost knob and its name"},
    {"uv_fx_back_trennik_02", "Analyzer On/Off", "the switch sits between the gain field and the position field"},
};

bool IsUnnamed(const std::string& background, const std::string& parameter) {
    return std::any_of(std::begin(kUnnamed), std::end(kUnnamed),
                       [&](const Unnamed& u) { return background == u.background && parameter == u.parameter; });
}

bool Meets(const Box& a, const Box& b) {
    return a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
}

// The gap between two boxes along the axis where it is widest.
float Gap(const Box& a, const Box& b) {
    const float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float dy = std::max({0.0f, b.top - a.bottom, a.top - b.bottom});
    return std::max(dx, dy);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) words.back() += static_cast<char>(std::tolower(c));
        else if (!words.back().empty()) words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// A label names a parameter when it shares a word with its name, a short
// form or part standing for the whole word ("Freq" for "Frequency",
// "Level" for "Masterlevel").
bool Names(const std::string& label, const std::string& parameter) {
    for (const std::string& a : Words(label))
        for (const std::string& b : Words(parameter)) {
            const std::string& shorter = a.size() < b.size() ? a : b;
            const std::string& longer = a.size() < b.size() ? b : a;
            if (shorter == longer || (shorter.size() >= 3 && longer.find(shorter) != std::string::npos)) return true;
        }
    return false;
}

struct Bundles {
    std::map<std::string, bundle_manifest::Row> images;
    std::map<std::string, std::vector<bundle_labels::Label>> labels;  // by background
};

Bundles ReadBundles() {
    Bundles bundles;
    for (const auto& entry : fs::directory_iterator(fs::path(SENVOLA_SOURCE_DIR) / "resource-bundles")) {
        std::string error;
        if (entry.path().extension() == ".manifest") {
            std::vector<bundle_manifest::Row> rows;
            EXPECT_TRUE(bundle_manifest::Read(entry.path().string(), rows, error)) << error;
            for (const auto& row : rows) bundles.images[row.name] = row;
        } else if (entry.path().extension() == ".labels") {
            std::vector<bundle_labels::Label> labels;
            EXPECT_TRUE(bundle_labels::Read(entry.path().string(), labels, error)) << error;
            for (const auto& label : labels) bundles.labels[label.background].push_back(label);
        }
    }
    return bundles;
}

std::string PictureName(const GView& view, long id) {
    const auto* images = dynamic_cast<const GImageArrayMixin*>(&view);
    if (!images) return {};
    const GRP<GImage> image = images->GetImageOrNull(id);
    return image ? image->GetName() : std::string();
}

// A name and where it stands, in root coordinates.
using Named = std::pair<Box, std::string>;

// An open editor's shown views, its background and the labels drawn on it.
struct Editor {
    std::vector<GView*> shown;
    std::string background;
    std::vector<Named> labels;
};

class EditorLabels : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        ASSERT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterEqFilterPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterDelayPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterModulationPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterReverbPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
        ASSERT_TRUE(RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory));
        bundles_ = ReadBundles();
        long fontId = 0;
        font_ = GFont::LoadFromResource(GBuiltInBitmapFont(), fontId);
        ASSERT_TRUE(font_);
    }
    void TearDown() override {
        CPlugTab::ClearFactories();
        font_ = {};
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    // The visible part of a control: a knob's ring, not the square it
    // turns in, and a value field's plate, not the taller frame it may
    // take clicks in.
    Box Visible(const GControl& control) const {
        Box frame = control.GetFrame();
        const auto face = bundles_.images.find(PictureName(control, 0));
        if (face != bundles_.images.end() && face->second.kind == "plate")
            frame.bottom = std::min(frame.bottom, frame.top + float(face->second.height));
        // A button of a tile its frame's size: its opaque pixels, so that a
        // name may lie where the face is see-through.
        if (face != bundles_.images.end() && face->second.kind.find("button") != std::string::npos &&
            face->second.width == int(frame.Width()) && face->second.height == int(frame.Height()))
            if (const auto* images = dynamic_cast<const GImageArrayMixin*>(&control))
                if (const GRP<GImage> image = images->GetImageOrNull(0)) return Opaque(*image, face->second, frame);
        for (long id : {2L, 0L}) {
            const auto row = bundles_.images.find(PictureName(control, id));
            if (row == bundles_.images.end() || row->second.kind != "ring") continue;
            const std::vector<double> ring = bundle_manifest::Numbers(row->second.extra);
            if (ring.size() != 4) continue;
            const float cx = frame.left + float(ring[0]), cy = frame.top + float(ring[1]), r = float(ring[3]);
            return {cx - r, cy - r, cx + r, cy + r};
        }
        return frame;
    }
    // The box round the opaque pixels of an image's first tile, placed in
    // the frame.
    static Box Opaque(const GImage& image, const bundle_manifest::Row& row, const Box& frame) {
        const int origin = row.IsGrid() ? 1 : 0;
        Box box{frame.right, frame.bottom, frame.left, frame.top};
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x) {
                GRGB colour;
                if (!image.GetPixel(origin + x, origin + y, colour) || colour.a < 32) continue;
                box = {std::min(box.left, frame.left + x), std::min(box.top, frame.top + y),
                       std::max(box.right, frame.left + x + 1), std::max(box.bottom, frame.top + y + 1)};
            }
        return box.left < box.right ? box : frame;
    }
    // Where a label's letters and their shadow, one pixel up and to the
    // left, lie in its picture.
    Box Ink(const bundle_labels::Label& label) const {
        GGeoPoint<float> extent{0, 0};
        EXPECT_TRUE(font_->MeasureText(label.text, kLabelSize, extent)) << label.text;
        float left = label.left;
        if (label.align == bundle_labels::Align::kCentre) left += (label.width - extent.x) / 2;
        if (label.align == bundle_labels::Align::kRight) left += label.width - extent.x;
        const float top = label.top + (label.height - extent.y) / 2;
        return {left - 1, top - 1, left + extent.x, top + extent.y};
    }
    // A control under a picture drawn after it (the cover over a control
    // that is off) is not seen and needs no name while covered.
    bool Covered(const GControl& control) const {
        const GView* parent = control.GetParent();
        if (!parent) return false;
        const auto& siblings = parent->GetChildren();
        const Box box = Visible(control);
        for (auto at = std::find(siblings.begin(), siblings.end(), &control); at != siblings.end(); ++at) {
            if (!dynamic_cast<const GImageView*>(*at) || !(*at)->IsShown()) continue;
            const Box cover = (*at)->GetFrame();
            if (cover.left <= box.left + 1 && cover.top <= box.top + 1 && cover.right >= box.right - 1 &&
                cover.bottom >= box.bottom - 1)
                return true;
        }
        return false;
    }
    bool DrawsLessThanItsFrame(const GControl& control) const {
        const auto row = bundles_.images.find(PictureName(control, 0));
        if (row == bundles_.images.end() || row->second.kind == "ring" || PictureName(control, 2) != "") return false;
        const Box frame = control.GetFrame();
        return row->second.width < frame.Width() && row->second.height < frame.Height();
    }
    bool IsPlate(const GView& view) const {
        if (!dynamic_cast<const GImageView*>(&view)) return false;
        const auto row = bundles_.images.find(PictureName(view, 0));
        return row != bundles_.images.end() && (row->second.kind == "back" || row->second.kind == "plate") &&
               !row->second.IsGrid();
    }
    // Every shown view under `view`, and the labels of the pictures shown,
    // in root coordinates.
    void Collect(GView& view, Editor& editor) const {
        for (GView* child : view.GetChildren()) {
            if (!child->IsShown()) continue;
            editor.shown.push_back(child);
            if (IsPlate(*child)) {
                const std::string name = PictureName(*child, 0);
                if (editor.background.empty()) editor.background = name;
                const auto found = bundles_.labels.find(name);
                const Box frame = child->GetFrame();
                if (found != bundles_.labels.end())
                    for (const auto& l : found->second) {
                        const Box ink = Ink(l);
                        editor.labels.push_back({{frame.left + ink.left, frame.top + ink.top,
                                                  frame.left + ink.right, frame.top + ink.bottom},
                                                 l.text});
                    }
            }
            Collect(*child, editor);
        }
    }

    // Each parameter's controls, as far as they are seen, have a name
    // beside them (a row's name at its left counts); a control bound to
    // more than two parameters is a graph that draws its own scales.
    void ExpectEveryParameterNamed(CEditorShellBasis& shell, const Editor& editor) const {
        std::map<GControl*, int> parameterCount;
        std::map<long, std::vector<GControl*>> bound;
        for (long p = 0; p < shell.GetControllerCount(); ++p)
            for (GControl* control : shell.GetBoundControls(p)) {
                ++parameterCount[control];
                bound[p].push_back(control);
            }
        const std::vector<Named> names = WithCaptions(editor, parameterCount);
        const std::set<GView*> visible(editor.shown.begin(), editor.shown.end());
        for (const auto& [parameter, controls] : bound) {
            Box group;
            bool any = false;
            for (GControl* control : controls) {
                if (!visible.count(control) || parameterCount[control] > 2 || Covered(*control)) continue;
                const Box box = Visible(*control);
                group = any ? Box{std::min(group.left, box.left), std::min(group.top, box.top),
                                  std::max(group.right, box.right), std::max(group.bottom, box.bottom)}
                            : box;
                any = true;
            }
            if (!any) continue;
            char name[64] = {};
            shell.GetController(parameter)->GetName(name, 63);
            const bool named = std::any_of(names.begin(), names.end(), [&](const Named& label) {
                const bool beside = Gap(label.first, group) <= kNear;
                const bool heading = label.first.right <= group.left && label.first.top < group.bottom &&
                                     group.top < label.first.bottom;
                return (beside || heading) && Names(label.second, name);
            });
            EXPECT_EQ(named, !IsUnnamed(editor.background, name))
                << "\"" << name << "\" at " << group.left << "," << group.top << " " << group.right - group.left
                << "x" << group.bottom - group.top;
        }
    }

    // The labels and the captions the editor writes itself: a text field
    // bound to no parameter.
    static std::vector<Named> WithCaptions(const Editor& editor, const std::map<GControl*, int>& bound) {
        std::vector<Named> names = editor.labels;
        for (GView* view : editor.shown) {
            auto* text = dynamic_cast<GTextControl*>(view);
            if (!text || bound.count(text)) continue;
            const std::string caption = text->GetValueText(0);
            const bool words = std::any_of(caption.begin(), caption.end(),
                                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
            if (words) names.push_back({text->GetFrame(), caption});
        }
        return names;
    }

    // A name lies on the picture, never under a control. A control whose
    // picture is smaller than its frame both ways (a pointer dot circling a
    // dial, a lamp beside its name) leaves the rest of its frame to the
    // background, where names may stand.
    void ExpectNoLabelUnderAControl(const Editor& editor) const {
        for (GView* view : editor.shown) {
            const auto* control = dynamic_cast<GControl*>(view);
            if (!control || DrawsLessThanItsFrame(*control)) continue;
            for (const auto& label : editor.labels)
                EXPECT_FALSE(Meets(label.first, Visible(*control)))
                    << "\"" << label.second << "\" under the control " << control->GetId();
        }
    }

    fs::path home_ = fs::temp_directory_path() / ("editor-labels-" + std::to_string(::getpid()));
    GStartupFonts fonts_;
    CTestHost host_;
    Bundles bundles_;
    GRP<GFont> font_;
};

TEST_F(EditorLabels, EveryControlOfEveryBuiltInEditorIsNamedBesideIt) {
    int editors = 0;
    for (int32_t row = 0; row < CPlugTab::GetTableSize(); ++row) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByIndex(row));
        auto* editor = dynamic_cast<CEditorShellBasis*>(shell.get());
        if (!editor) continue;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host_);
        long configuration = shell->FindConfiguration(2, 2);
        if (configuration < 0) configuration = shell->FindConfiguration(1, 1);
        ASSERT_TRUE(shell->SelectConfiguration(configuration)) << row;
        ASSERT_EQ(shell->Init(), 0) << row;
        if (!shell->HasEditor()) continue;
        const TEditorSize size = shell->GetEditorSize();
        appkit::Window window(appkit::Size{double(size.width + 20), double(size.height + 20)},
                              appkit::WindowStyle::titled);
        auto* view = window.contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window.orderFront();
        ASSERT_EQ(shell->OpenEditor(view, 0), CEditorShellBasis::kEditorOpened) << row;
        ++editors;

        Editor shown;
        Collect(*editor->GetRootView(), shown);
        SCOPED_TRACE("editor of row " + std::to_string(row) + " on " + shown.background);
        ExpectEveryParameterNamed(*editor, shown);
        ExpectNoLabelUnderAControl(shown);
        // The editor as drawn, kept as the test's artefact, named by its
        // background and the screen's scale (QT_SCALE_FACTOR=2 draws twice
        // as fine).
        QTest::qWait(100);
        QWidget* widget = appkit::widgetOf(*view);
        guitest::saveScreenshot(widget, "editor_labels",
                                shown.background + "-x" + std::to_string(int(widget->devicePixelRatioF() + 0.5)));
        shell->CloseEditor();
        shell->CloseEditor();
    }
    EXPECT_GT(editors, 50);
}

}  // namespace
