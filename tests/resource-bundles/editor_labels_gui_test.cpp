// Every built-in editor opened on the program's artwork in a real host view
// off screen: each of its controls is named by a label that its picture
// carries beside it (the labels tables of the bundles, drawn into the
// backgrounds, or a caption the editor writes itself), and no label lies
// under a control.

#include <gtest/gtest.h>
#include <QImage>
#include <QTest>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
#include "toolkit/host/host_root_view.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"
#include "tools/bundle-images/labels.h"
#include "tools/bundle-images/manifest.h"

extern char** environ;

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

// The value fields that the editor writes from more than their parameter,
// by background and control id, with the unit they show and why: their tip
// says what they show.
struct Derived {
    const char* background;
    long control;
    const char* unit;
    const char* why;
};
const Derived kDerived[] = {
    {"vavora_back__02", 13, "s", "the length in seconds of the response in use"},
    {"vavora_back__02", 126, "Hz", "the crossover at the rate the response is rendered at"},
    {"vavora_back__02", 119, "s", "where the shared tail begins, in seconds, beside the definition's percentage"},
};

const Derived* FindDerived(const std::string& background, long control) {
    for (const Derived& d : kDerived)
        if (background == d.background && control == d.control) return &d;
    return nullptr;
}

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

    // Opens the editor of every built-in plug-in that has one in a window
    // of its own and hands it to `check` with its host widget and what it
    // shows; answers how many were opened.
    int ForEachEditor(const std::function<void(CEditorShellBasis&, QWidget*, const Editor&)>& check) {
        int editors = 0;
        for (int32_t row = 0; row < CPlugTab::GetTableSize(); ++row) {
            std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByIndex(row));
            auto* editor = dynamic_cast<CEditorShellBasis*>(shell.get());
            if (!editor) continue;
            shell->SetSampleRate(44100.0f);
            shell->SetHost(&host_);
            long configuration = shell->FindConfiguration(2, 2);
            if (configuration < 0) configuration = shell->FindConfiguration(1, 1);
            EXPECT_TRUE(shell->SelectConfiguration(configuration)) << row;
            EXPECT_EQ(shell->Init(), 0) << row;
            if (!shell->HasEditor()) continue;
            const TEditorSize size = shell->GetEditorSize();
            appkit::Window window(appkit::Size{double(size.width + 20), double(size.height + 20)},
                                  appkit::WindowStyle::titled);
            auto* view = window.contentView().addSubview(
                std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
            window.orderFront();
            EXPECT_EQ(shell->OpenEditor(view, 0), CEditorShellBasis::kEditorOpened) << row;
            if (!editor->GetRootView()) continue;
            ++editors;
            Editor shown;
            Collect(*editor->GetRootView(), shown);
            SCOPED_TRACE("editor of row " + std::to_string(row) + " on " + shown.background);
            check(*editor, appkit::widgetOf(*view), shown);
            shell->CloseEditor();
            shell->CloseEditor();
        }
        return editors;
    }

    // A parameter with a unit that its texts keep: not hidden by its
    // format, and its value not one shown by a word of its own ("Off").
    static bool ShowsUnit(CCTRLController& controller) {
        const char* unit = controller.GetUnitText();
        const bool special = controller.HasSpecialText() && controller.GetValue() == controller.GetSpecialValue();
        return unit && unit[0] != '\0' && (controller.GetFormatFlags() & kFormatNoUnit) == 0 && !special &&
               controller.GetStepShortText(controller.GetStep()) == nullptr;
    }

    // What the tip says of a parameter: its name and its value as the
    // controller writes it, with the unit it keeps for that value; a menu's
    // entry by its short text where it has one; the name alone for a
    // parameter without a value text (an action).
    static std::string ExpectedTip(CCTRLController& controller, const std::string& name) {
        char value[256] = {}, unit[64] = {};
        const char* shortText = controller.GetStepShortText(controller.GetStep());
        if (shortText && shortText[0] != '\0') {
            std::snprintf(value, sizeof value, "%s", shortText);
        } else {
            controller.GetValueAsString(value, 255);
            if ((controller.GetFormatFlags() & kFormatNoUnit) == 0) controller.GetUnit(unit, 63);
        }
        const std::string said = std::string(value) + unit;
        return said.empty() ? name : name + ": " + said;
    }

    // A place of the editor where no control lies.
    static std::optional<QPoint> BarePoint(CEditorShellBasis& editor) {
        const Box box = editor.GetRootView()->GetFrame();
        for (float y = box.top + 2; y < box.bottom; y += 7)
            for (float x = box.left + 2; x < box.right; x += 7) {
                GView* found = nullptr;
                if (!editor.GetRootView()->FindViewAt({x, y}, found, false, false) || !dynamic_cast<GControl*>(found))
                    return QPoint(int(x), int(y));
            }
        return std::nullopt;
    }

    // A point of the control's visible part where a press lands on the
    // control itself (not on a control over it), the centre first.
    static std::optional<QPoint> PointOn(CEditorShellBasis& editor, GControl& control) {
        const Box box = control.GetFrame();
        for (const float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (const float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const GView::Point point{std::floor(box.left + box.Width() * fx), std::floor(box.top + box.Height() * fy)};
                GView* found = nullptr;
                if (editor.GetRootView()->FindViewAt(point, found, false, false) && found == &control)
                    return QPoint(int(point.x), int(point.y));
            }
        return std::nullopt;
    }

    // No name is written over another: both would be unreadable. A name's
    // box holds its whole line and its shadow, so boxes that share a
    // pixel or two at an edge leave the letters apart.
    static void ExpectNoLabelOverAnother(const Editor& editor) {
        const auto over = [](const Box& a, const Box& b) {
            constexpr float kEdge = 2;
            return std::min(a.right, b.right) - std::max(a.left, b.left) > kEdge &&
                   std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kEdge;
        };
        for (size_t a = 0; a < editor.labels.size(); ++a)
            for (size_t b = a + 1; b < editor.labels.size(); ++b)
                EXPECT_FALSE(over(editor.labels[a].first, editor.labels[b].first))
                    << "\"" << editor.labels[a].second << "\" over \"" << editor.labels[b].second << "\"";
    }

    fs::path home_ = fs::temp_directory_path() / ("editor-labels-" + std::to_string(::getpid()));
    GStartupFonts fonts_;
    CTestHost host_;
    Bundles bundles_;
    GRP<GFont> font_;
};

TEST_F(EditorLabels, EveryControlOfEveryBuiltInEditorIsNamedBesideIt) {
    const int editors = ForEachEditor([&](CEditorShellBasis& editor, QWidget* widget, const Editor& shown) {
        ExpectEveryParameterNamed(editor, shown);
        ExpectNoLabelUnderAControl(shown);
        ExpectNoLabelOverAnother(shown);
        // The editor as drawn, kept as the test's artefact, named by its
        // background and the screen's scale (QT_SCALE_FACTOR=2 draws twice
        // as fine).
        QTest::qWait(100);
        guitest::saveScreenshot(widget, "editor_labels",
                                shown.background + "-x" + std::to_string(int(widget->devicePixelRatioF() + 0.5)));
    });
    EXPECT_GT(editors, 50);
}

// Under the pointer every control of a parameter names it and its value in
// a tip, as the parameter's controller gives them, and a value field shows
// the value in its parameter's unit.
TEST_F(EditorLabels, EveryControlTellsItsNameAndValueAndEveryValueFieldItsUnit) {
    GInstallHostToolTipWindow();
    int tips = 0, fields = 0;
    ForEachEditor([&](CEditorShellBasis& editor, QWidget* widget, const Editor& shown) {
        const std::set<GView*> visible(shown.shown.begin(), shown.shown.end());
        const std::optional<QPoint> bareAt = BarePoint(editor);
        ASSERT_TRUE(bareAt) << "no place without a control";
        const QPoint bare = *bareAt;
        for (long p = 0; p < editor.GetControllerCount(); ++p)
            for (GControl* control : editor.GetBoundControls(p)) {
                if (!visible.count(control) || Covered(*control)) continue;
                CCTRLController& controller = *editor.GetController(p);
                char name[64] = {};
                controller.GetName(name, 31);
                SCOPED_TRACE(std::string("\"") + name + "\" on control " + std::to_string(control->GetId()));
                const Derived* derived = FindDerived(shown.background, control->GetId());
                for (long valueId : control->GetValueIds()) {
                    if (control->GetValueParamId(valueId) != p) continue;
                    if (dynamic_cast<GTextControl*>(control) && (derived || ShowsUnit(controller))) {
                        ++fields;
                        const std::string text = control->GetValueDisplayText(valueId);
                        const std::string unit = derived ? derived->unit : controller.GetUnitText();
                        EXPECT_TRUE(text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
                            << "the field shows \"" << text << "\" without its unit " << unit;
                    }
                }
                if (control->GetValueParamId(0) != p) continue;
                const std::optional<QPoint> at = PointOn(editor, *control);
                if (!at) continue;
                ++tips;
                QTest::mouseMove(widget, *at);
                if (!QTest::qWaitFor([] { return appkit::hostToolTip::isShown(); }, 1000)) {
                    ADD_FAILURE() << "no tip at " << at->x() << "," << at->y();
                } else {
                    EXPECT_EQ(appkit::hostToolTip::text(),
                              derived ? std::string(name) + ": " + control->GetValueDisplayText(0)
                                      : ExpectedTip(controller, name));
                }
                // Off the control, onto the bare background: the tip goes.
                QTest::mouseMove(widget, bare);
                EXPECT_TRUE(QTest::qWaitFor([] { return !appkit::hostToolTip::isShown(); }, 1000));
            }
    });
    EXPECT_GT(tips, 300);
    EXPECT_GT(fields, 100);
}

// Set in the run of the test below that draws on a screen at scale 2.
constexpr const char* kScaleRunVariable = "SENVOLA_EDITOR_LABELS_AT_SCALE";

// Inside the run at scale 2: the editors the user first meets with rows of
// named controls (the multiband compressor, the five-band EQ, the
// convolution reverb) drawn twice as fine. Each of the editor's pixels
// becomes a block of 2 x 2 of the same colour, so the names are as sharp
// as at scale 1 and none is cut; the pictures are kept beside the others.
TEST_F(EditorLabels, AFewEditorsDrawnAtTheScreensScale) {
    if (!std::getenv(kScaleRunVariable)) GTEST_SKIP() << "only inside the run at scale 2";
    const std::set<std::string> wanted = {"uv_ruk5_back_brenzara", "uv_fx_back_brondel", "vavora_back__02"};
    std::set<std::string> drawn;
    ForEachEditor([&](CEditorShellBasis&, QWidget* widget, const Editor& shown) {
        if (!wanted.count(shown.background)) return;
        drawn.insert(shown.background);
        QTest::qWait(100);
        ASSERT_DOUBLE_EQ(widget->devicePixelRatioF(), 2.0);
        const QImage fine = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(fine.size(), widget->size() * 2);
        QImage plain(widget->size(), QImage::Format_RGB32);
        plain.setDevicePixelRatio(1.0);
        widget->render(&plain);
        long blocks = 0, unlike = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x, ++blocks) {
                const QRgb pixel = plain.pixel(x, y);
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (fine.pixel(2 * x + dx, 2 * y + dy) != pixel) {
                            ++unlike;
                            dx = dy = 2;
                        }
            }
        EXPECT_LT(unlike, blocks / 200) << unlike << " of " << blocks << " pixels are not drawn as sharp blocks";
        guitest::saveScreenshot(widget, "editor_labels", shown.background + "-x2");
    });
    EXPECT_EQ(drawn, wanted);
}

// Runs the test above in a program of its own on an off-screen screen at
// scale 2.
TEST(EditorLabelsAtScale, NamesStaySharpOnAScreenAtScaleTwo) {
    if (std::getenv(kScaleRunVariable)) GTEST_SKIP() << "inside the run at scale 2";
    std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen", "QT_SCALE_FACTOR=2",
                                       std::string(kScaleRunVariable) + "=2"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "QT_SCALE_FACTOR" && name != kScaleRunVariable &&
            name.rfind("GTEST_", 0) != 0)
            variables.push_back(text);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=EditorLabels.AFewEditorsDrawnAtTheScreensScale";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run at scale 2 failed";
}

}  // namespace
