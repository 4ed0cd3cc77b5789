#include "toolkit/shape-graph/core/appearance.h"

#include "toolkit/shape-graph/core/attributes.h"

namespace {

// Red, green and blue follow the state look when the selection variant kept
// the plain ones; so does the alpha when it kept the plain alpha.
GRGB MergedColour(const GRGB& selected, const GRGB& plain, const GRGB& state) {
    GRGB colour = selected;
    if (selected.r == plain.r && selected.g == plain.g && selected.b == plain.b) colour = state;
    if (selected.a == plain.a) colour.a = state.a;
    return colour;
}

bool SameBlend(const GMode& a, const GMode& b) { return a.mode == b.mode && a.opacity == b.opacity; }

}  // namespace

bool ZUZAppeareance::SetCurrentPart(long part) { return ZUZ::SetAttribute(currentPart_, part); }
bool ZUZAppeareance::SetCapabilities(uint32_t capabilities) { return ZUZ::SetAttribute(capabilities_, capabilities); }
bool ZUZAppeareance::StoreState(uint32_t state) { return ZUZ::SetAttribute(state_, state); }

bool ZUZAppeareance::SetTouched(bool touched) {
    if (!IsTouchable()) return false;
    return StoreState(touched ? state_ | 0xfffu : state_ & ~0xf00u);
}

bool ZUZAppeareance::SetClicked(bool clicked) {
    if (!IsClickable()) return false;
    return StoreState(clicked ? state_ | 0xffffu : state_ & ~0xf000u);
}

bool ZUZAppeareance::SetSelected(bool selected) {
    if (!IsSelectable()) return false;
    return StoreState(selected ? state_ | 0xf00000u : state_ & ~0xf00000u);
}

bool ZUZAppeareance::SetVisible(bool visible) {
    if (visible) return StoreState(state_ | 0xfu);
    SetSelected(false);
    return StoreState(state_ & ~0xfu);
}

bool ZUZAppeareance::SetEnabled(bool enabled) {
    if (enabled) return StoreState(state_ | 0xf0u);
    SetSelected(false);
    return StoreState(state_ & ~0xf0u);
}

bool ZUZAppeareance::SetPartInfo(long part, const TPartInfo& info) {
    const auto entry = partInfos_.find(part);
    if (entry != partInfos_.end() && entry->second == info) return false;
    partInfos_[part] = info;
    return true;
}

const ZUZAppeareance::TPartInfo* ZUZAppeareance::FindPartInfo(long part) const {
    const auto entry = partInfos_.find(part);
    return entry == partInfos_.end() ? nullptr : &entry->second;
}

bool ZUZAppeareance::RemovePartInfo(long part) { return partInfos_.erase(part) != 0; }

bool ZUZAppeareance::ClearPartInfos() {
    if (partInfos_.empty()) return false;
    partInfos_.clear();
    return true;
}

ZUZAppeareance::TPartInfo ZUZAppeareance::PartInfoOrDefault(long part) const {
    const TPartInfo* info = FindPartInfo(part);
    return info ? *info : TPartInfo{};
}

long ZUZAppeareance::StateKey(long part) const {
    if (IsClicked()) return part == currentPart_ ? kKeyClicked : kKeyEnabled;
    if (IsTouched()) return part == currentPart_ ? kKeyTouched : kKeyEnabled;
    return IsEnabled() ? kKeyEnabled : kKeyDisabled;
}

GILine ZUZAppeareance::GetPartLineInfo(long part) const {
    const long style = PartInfoOrDefault(part).lineStyle;
    const GILine state = GetLineInfoConst(style, StateKey(part));
    if (!IsSelected()) return state;
    GILine merged = GetLineInfoConst(style, kKeySelected);
    const GILine plain = GetLineInfoConst(style, kKeyPlain);
    merged.SetColor(MergedColour(merged.GetLineColor(), plain.GetLineColor(), state.GetLineColor()));
    if (merged.GetLineStyle() == plain.GetLineStyle()) merged.SetStyle(state.GetLineStyle());
    if (merged.GetLineGradient().Get() == plain.GetLineGradient().Get()) merged.SetGradient(state.GetLineGradient());
    if (merged.GetLineWidth() == plain.GetLineWidth()) merged.SetWidth(state.GetLineWidth());
    if (SameBlend(merged.GetLineMode(), plain.GetLineMode())) merged.SetMode(state.GetLineMode());
    return merged;
}

GIFill ZUZAppeareance::GetPartFillInfo(long part) const {
    const long style = PartInfoOrDefault(part).fillStyle;
    const GIFill state = GetFillInfoConst(style, StateKey(part));
    if (!IsSelected()) return state;
    GIFill merged = GetFillInfoConst(style, kKeySelected);
    const GIFill plain = GetFillInfoConst(style, kKeyPlain);
    merged.SetColor(MergedColour(merged.GetFillColor(), plain.GetFillColor(), state.GetFillColor()));
    if (merged.GetFillGradient().Get() == plain.GetFillGradient().Get()) merged.SetGradient(state.GetFillGradient());
    if (SameBlend(merged.GetFillMode(), plain.GetFillMode())) merged.SetMode(state.GetFillMode());
    return merged;
}

GIText ZUZAppeareance::GetPartTextInfo(long part) const {
    const long style = PartInfoOrDefault(part).textStyle;
    const GIText state = GetTextInfoConst(style, StateKey(part));
    if (!IsSelected()) return state;
    GIText merged = GetTextInfoConst(style, kKeySelected);
    const GIText plain = GetTextInfoConst(style, kKeyPlain);
    merged.SetColor(MergedColour(merged.GetTextColor(), plain.GetTextColor(), state.GetTextColor()));
    merged.SetSecondColor(
        MergedColour(merged.GetTextSecondColor(), plain.GetTextSecondColor(), state.GetTextSecondColor()));
    if (merged.GetTextFont() == plain.GetTextFont()) merged.SetFont(state.GetTextFont());
    if (merged.GetTextAlignment() == plain.GetTextAlignment()) merged.SetAlignment(state.GetTextAlignment());
    if (merged.GetTextSize() == plain.GetTextSize()) merged.SetSize(state.GetTextSize());
    return merged;
}
