// Kopira's editor: analyzer switches, view choices, the channel selection,
// the learn and match buttons with their spectrum context menus, the
// smoothing and channel-link sliders, the apply-amount fader, the status
// line of a file analysis, and a spectrum graph that shows the spectrum the
// view mode names (template, current material or filter) over the
// analyzer, refreshed from the engine at most every 50 ms.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/drag.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_kopira";
constexpr const char* kSurroundBackground = "uv_fx_back_kopira_surround";
constexpr const char* kGraphImage = "uv_fx_graph_kopira";
constexpr const char* kSwitchButton = "uv_fx_button_01";
constexpr const char* kLearnButtons = "uv_fx_button_25";
constexpr const char* kLinkCover = "uv_fx_graph_disable_03";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr GRGB kTemplateColour{255, 237, 33, 48};
constexpr GRGB kCurrentColour{255, 9, 233, 144};
constexpr GRGB kFilterColour{255, 236, 227, 144};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

// Editor control ids.
enum : long {
    kAnalyzerButton = 7, kAnalyzerPositionField = 8, kViewChannelsField = 9, kViewField = 10,
    kLeftButton = 11, kBothButton = 12, kRightButton = 13, kChannelGroup = 14, kLinkSlider = 15, kLinkValue = 16,
    kTemplateButton = 18, kTemplateMenuControl = 19, kCurrentButton = 20, kCurrentMenuControl = 21,
    kMatchButton = 22, kSmoothingSlider = 23, kSmoothingValue = 24, kPhaseField = 25, kAmountValue = 26,
    kAmountFader = 27, kGraphControl = 29, kSelectChannelField = 35,
};
// Graph slots: the analyzer below the chosen spectrum.
enum : long { kAnalyzerSlot = 0, kSpectrumSlot = 1 };
constexpr long kGraphX = 88, kGraphY = 19, kGraphWidth = 393, kGraphHeight = 206;
constexpr auto kRefreshInterval = std::chrono::milliseconds(50);

}  // namespace

void CSpectrumTemplateEQShell::BuildEditor() {
    GView* background = CreateBackground(channels_ > 2 ? kSurroundBackground : kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);

    factory.CreateButton(kAnalyzerButton, kAnalyzer, 30, 27, kSwitchButton, 0, GButton::kToggle);
    factory.CreateValueField49(kAnalyzerPositionField, kAnalyzerPosition, 17, 51);
    factory.CreateEditField47(kViewField, kView, 17, 94);
    factory.CreateValueField49(kViewChannelsField, kViewChannels, 17, 113);
    if (channels_ > 2) factory.CreateEditField47(kSelectChannelField, kSelectChannel, 17, 179);
    if (channels_ == 2) {
        // Top to bottom: L, L&R, R; the group's members follow the menu's
        // entries "L&R", "L", "R".
        factory.CreateButton(kLeftButton, 0, 23, 155, kSwitchButton, 1, GButton::kToggle);
        factory.CreateButton(kBothButton, 0, 23, 178, kSwitchButton, 0, GButton::kToggle);
        factory.CreateButton(kRightButton, 0, 23, 201, kSwitchButton, 3, GButton::kToggle);
        factory.CreateRemoteGroup(kChannelGroup, kSelectChannel, {kBothButton, kLeftButton, kRightButton});
    } else if (channels_ == 1) {
        for (long row = 0; row < 3; ++row) factory.CreateImage(0, 23, 155 + 23 * row, kSwitchButton, 1, 0, 0);
    }
    if (channels_ == 1)
        factory.CreateImage(0, 15, 246, kLinkCover, 1, 0, 0);
    else
        factory.CreateHorizontalSlider(kLinkSlider, kLinkValue, kChannelLink, 15, 247);

    GImageButton* templateButton =
        factory.CreateButton(kTemplateButton, kTemplateLearn, 200, 254, kLearnButtons, 0, GButton::kToggle);
    GImageButton* currentButton =
        factory.CreateButton(kCurrentButton, kCurrentLearn, 283, 254, kLearnButtons, 1, GButton::kToggle);
    factory.CreateButton(kMatchButton, kMatch, 332, 254, kLearnButtons, 2, GButton::kToggle);
    // The learn buttons carry the spectrum menus: clear, copy, paste, load
    // and analyse a file.
    factory.CreateContextMenu(kTemplateMenuControl, kTemplateMenu, templateButton, 1, 0, 0);
    factory.CreateContextMenu(kCurrentMenuControl, kCurrentMenu, currentButton, 1, 0, 0);
    // Audio files dropped on a learn button are analysed into its spectrum.
    factory.CreateDragDropAttachment(kFirstDropControl + 1, templateButton, "");
    factory.CreateDragDropAttachment(kLastDropControl, currentButton, "");
    factory.CreateHorizontalSlider(kSmoothingSlider, kSmoothingValue, kSmoothing, 407, 247);
    factory.CreateValueField49(kPhaseField, kPhase, 500, 31);
    factory.CreateVerticalFader(kAmountFader, kAmountValue, kApplyAmount, 500, 76);

    graph_ = factory.CreateCurveGraph(kGraphControl, kGraphX, kGraphY, kGraphWidth, kGraphHeight, kGraphImage);
    graph_->SetCurveOrigin(kAnalyzerSlot, {0, kGraphHeight});
    graph_->SetCurveColour(kAnalyzerSlot, kTextColour);
    status_ = factory.CreateLabel(kStatusControl, 0, 138, 179, 293, 12, false);
    if (status_) status_->Hide(false);
    curvesPending_ = true;
}

void CSpectrumTemplateEQShell::EditorOpened() {
    if (GView* v = GetControl(kViewChannelsField); v && channels_ == 1) v->Disable(false);
    UpdateLevelGridMode(kView);
    curvesPending_ = true;
}

void CSpectrumTemplateEQShell::EditorClosing() {
    graph_ = nullptr;
    status_ = nullptr;
}

void CSpectrumTemplateEQShell::ShowStatus(long which) {
    if (!status_) return;
    status_->SetTextColor(which == 0 ? kTemplateColour : kCurrentColour, 0, 0);
    status_->SetValueTextAndUnit(statusText_, "", 0);
    status_->Show(true);
}

void CSpectrumTemplateEQShell::HideStatus() {
    if (status_) status_->Hide(true);
}

void CSpectrumTemplateEQShell::EnableBusyControls(bool enabled) {
    for (long id : {kTemplateButton, kTemplateMenuControl, kCurrentButton, kCurrentMenuControl}) {
        GView* v = GetControl(id);
        if (!v) continue;
        if (enabled)
            v->Enable(true);
        else
            v->Disable(true);
    }
}

// Only URLs are taken, and of them only file: URLs start an analysis.
void CSpectrumTemplateEQShell::OnControlMessage(GChangeMessage& message) {
    GDrag* drag = GDrag::FromMessage(message);
    if (!drag) {
        CEditorShellBasis::OnControlMessage(message);
        return;
    }
    const long id = message.GetId();
    switch (drag->GetTask()) {
        case GDrag::kTaskGetTypes:
            if (IsDropTarget(id)) drag->SetTypes({GDrag::UrlsType()});
            break;
        case GDrag::kTaskTest:
        case GDrag::kTaskEnter:
        case GDrag::kTaskUpdate:
            drag->SetOperation(IsDropTarget(id) && !busy_ ? drag->GetOperation() & platform::appkit::kDragCopy : 0);
            break;
        case GDrag::kTaskPerform: {
            const GDrag::Item* urls = drag->GetData(GDrag::UrlsType());
            const std::vector<std::string> list = GDrag::GetStringList(urls);
            if (list.empty() || busy_ || dsp_->FileAnalysisRunning()) break;
            Drop(id, list.front());
            drag->SetAccepted(dsp_->FileAnalysisRunning());
            break;
        }
        default: break;
    }
}

void CSpectrumTemplateEQShell::IdleHook() {
    const auto now = std::chrono::steady_clock::now();
    if (!curvesPending_ && now - lastRefresh_ < kRefreshInterval) return;
    lastRefresh_ = now;
    curvesPending_ = false;
    if (dsp_) SetValue(kUseModify, dsp_->ModifyInUse() ? 1.0f : 0.0f, kReasonSilent);
    RefreshCurves();
}

// Each curve becomes one pixel offset per graph column: levels from the
// top level down over the level range, filter gains about the middle row.
void CSpectrumTemplateEQShell::RefreshCurves() {
    if (!dsp_ || !graph_) return;
    const long points = dsp_->DisplayPoints();
    std::vector<float> curve(static_cast<size_t>(points));
    std::vector<long> offsets(static_cast<size_t>(kGraphWidth));
    auto toColumns = [&](auto offsetOf) {
        for (long x = 0; x < kGraphWidth; ++x) {
            const long j = std::clamp(static_cast<long>(std::lround(static_cast<double>(x) * (points - 1) /
                                                                    (kGraphWidth - 1))),
                                      0L, points - 1);
            offsets[x] = offsetOf(curve[j]);
        }
    };
    auto level = [&](float v) {
        const float norm = std::clamp((v - topLevel_ + kLevelRange) / kLevelRange, 0.0f, 1.0f);
        return -std::lround(norm * static_cast<float>(kGraphHeight - 1));
    };
    const bool analyzer = Value(kAnalyzer) != 0.0f;
    if (analyzer && dsp_->GetCurve(CSpectrumTemplateEQDSP::kAnalyzerCurve, -1, curve.data(), points) == points) {
        toColumns(level);
        graph_->SetCurve(offsets.data(), kGraphWidth, kAnalyzerSlot);
    } else {
        graph_->SetCurve(nullptr, 0, kAnalyzerSlot);
    }

    const long mode = levelGridMode_;
    const long type = mode == kViewTemplate ? CSpectrumTemplateEQDSP::kTemplateCurve
                      : mode == kViewCurrent ? CSpectrumTemplateEQDSP::kCurrentCurve
                                             : CSpectrumTemplateEQDSP::kFilterCurve;
    if (dsp_->GetCurve(type, -1, curve.data(), points) != points) return;
    if (type == CSpectrumTemplateEQDSP::kFilterCurve) {
        graph_->SetCurveOrigin(kSpectrumSlot, {0, kGraphHeight / 2});
        graph_->SetCurveColour(kSpectrumSlot, kFilterColour);
        toColumns([&](float v) {
            return -std::lround(std::clamp(v / kLevelRange, -0.5f, 0.5f) * static_cast<float>(kGraphHeight - 1));
        });
        // The mouse editing measures against the shown curve.
        std::vector<float> shown(static_cast<size_t>(std::min(points, kCurveBufferPoints)));
        for (size_t i = 0; i < shown.size(); ++i) shown[i] = std::clamp(curve[i] / kLevelRange, -0.5f, 0.5f);
        const float* rows[1] = {shown.data()};
        SetFilterCurves(rows, 1, static_cast<long>(shown.size()), true);
    } else {
        // A set never learned or cleared reads 0 dB at every point: there
        // is no spectrum to draw.
        if (std::all_of(curve.begin(), curve.end(), [](float v) { return v == 0.0f; })) {
            graph_->SetCurve(nullptr, 0, kSpectrumSlot);
            graph_->Invalidate();
            return;
        }
        graph_->SetCurveOrigin(kSpectrumSlot, {0, kGraphHeight});
        graph_->SetCurveColour(kSpectrumSlot, mode == kViewTemplate ? kTemplateColour : kCurrentColour);
        toColumns(level);
    }
    graph_->SetCurve(offsets.data(), kGraphWidth, kSpectrumSlot);
    graph_->Invalidate();
}
