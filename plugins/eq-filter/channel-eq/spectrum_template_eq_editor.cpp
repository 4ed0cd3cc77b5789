// Kopira's editor: analyzer switches, view choices, the channel selection,
// the learn and match buttons with their spectrum context menus, the
// smoothing and channel-link sliders, the apply-amount fader, the status
// line and progress meter of a file analysis, and the layered spectrum
// view, refreshed from the engine at most every 50 ms (its curves, grids
// and layers: spectrum_template_eq_editor_view.cpp).

#include <algorithm>
#include <chrono>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_colours.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/drag.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_kopira";
constexpr const char* kSurroundBackground = "uv_fx_back_kopira_surround";
constexpr const char* kSwitchButton = "uv_fx_button_01";
constexpr const char* kLearnButtons = "uv_fx_button_25";
constexpr const char* kLinkCover = "uv_fx_graph_disable_03";
constexpr GRGB kTextColour = kopira_colours::kText;
constexpr GRGB kTemplateColour = kopira_colours::kTemplate;
constexpr GRGB kCurrentColour = kopira_colours::kCurrent;
constexpr GRGB kFilterColour = kopira_colours::kFilter;
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

// Editor control ids.
enum : long {
    kAnalyzerButton = 7, kAnalyzerPositionField = 8, kViewChannelsField = 9, kViewField = 10,
    kLeftButton = 11, kBothButton = 12, kRightButton = 13, kChannelGroup = 14, kLinkSlider = 15, kLinkValue = 16,
    kTemplateButton = 18, kTemplateMenuControl = 19, kCurrentButton = 20, kCurrentMenuControl = 21,
    kMatchButton = 22, kSmoothingSlider = 23, kSmoothingValue = 24, kPhaseField = 25, kAmountValue = 26,
    kAmountFader = 27, kSelectChannelField = 35,
};
constexpr long kViewX = 88, kViewY = 19;
constexpr long kMeterX = 138, kMeterY = 199, kMeterWidth = 293, kMeterHeight = 10, kMeterLevels = 4;
constexpr uint8_t kProgressDarker = 120;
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

    // The view's values, in its slot order: the band being drawn, the
    // mouse, the scales, the amount, the modification switch and the fade
    // range.
    view_ = factory.CreateGraphSpectrumTemplate(
        kViewControl, kViewX, kViewY, channels_,
        {kModifyFrequency, kModifyGain, kModifyQ, kMouseButton, kMouseRelX, kMouseRelYGain, kMouseRelYQ,
         kMouseAbsYStart, kModifyGainOffset, kAnalyzerTop, kApplyAmount, kUseModify, kFadeExtremes, kFadeLow,
         kFadeHigh});
    status_ = factory.CreateLabel(kStatusControl, 0, 138, 179, 293, 12, false);
    if (status_) status_->Hide(false);
    meter_ = factory.CreateMeter(kProgressMeterControl, kMeterX, kMeterY, kMeterWidth, kMeterHeight, kMeterLevels, 0,
                                 false);
    SetUpProgressMeter();
    curvesPending_ = true;
}

// Template progress in levels 0 and 1, current material in 2 and 3: the
// dark full bar behind the bright progress of each.
void CSpectrumTemplateEQShell::SetUpProgressMeter() {
    if (!meter_) return;
    meter_->SetRange(0.0f, 1.0f);
    meter_->SetThreshold(1.0f);
    meter_->SetVertical(false);
    for (long level = 0; level < kMeterLevels; ++level) {
        meter_->SetShowHold(level, false);
        meter_->SetShowHold2(level, false);
    }
    meter_->SetLevel(0, 1.0f, false);
    meter_->SetLevel(2, 1.0f, false);
    meter_->SetLevelColor(1, kTemplateColour);
    meter_->SetLevelColor(0, kTemplateColour.Darker(kProgressDarker));
    meter_->SetLevelColor(3, kCurrentColour);
    meter_->SetLevelColor(2, kCurrentColour.Darker(kProgressDarker));
    meter_->Hide(false);
}

void CSpectrumTemplateEQShell::EditorOpened() {
    if (channels_ == 1)
        for (long id : {kViewChannelsField, kLinkSlider, kLinkValue})
            if (GView* v = GetControl(id)) v->Disable(false);
    if (channels_ != 2)
        for (long id : {kLeftButton, kBothButton, kRightButton})
            if (GView* v = GetControl(id)) v->Disable(false);
    BuildFrequencyGrid();
    EditorParameterHook(kAnalyzer);
    levelGridMode_ = -1;
    EditorParameterHook(kView);
    EditorParameterHook(kModifyAction);
    refreshChannels_ = refreshTop_ = refreshLink_ = true;
    curvesPending_ = true;
}

void CSpectrumTemplateEQShell::EditorClosing() {
    view_ = nullptr;
    meter_ = nullptr;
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
    if (meter_) meter_->Hide(true);
}

// The View field takes the colour of the spectrum it names; Automatic
// keeps the editor's text colour.
void CSpectrumTemplateEQShell::RecolourViewField() {
    auto* field = dynamic_cast<GPopUpMenu*>(GetControl(kViewField));
    if (!field) return;
    const long view = static_cast<long>(Value(kView));
    const GRGB colour = view == kViewTemplate ? kTemplateColour
                        : view == kViewCurrent ? kCurrentColour
                        : view == kViewFilter  ? kFilterColour
                                               : kTextColour;
    field->SetTextColor(colour, 0, 0);
    field->Invalidate();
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
    if (dsp_) SetValue(kUseModify, dsp_->ModifyInUse() ? 1.0f : 0.0f, kReasonSilent);
    RefreshCurves();
    RefreshProgress();
}
