#include "toolkit/views/drawing/fill_info_mixin.h"

bool GFillInfoMixin::SetFillColor(const GRGB& colour, long part, long state) {
    GIFill* fill = ChooseInfo(part, state);
    if (fill->GetFillColor() == colour) return false;
    fill->SetColor(colour);
    return true;
}

bool GFillInfoMixin::SetFillGradient(const GRP<GGradient>& gradient, long part, long state) {
    GIFill* fill = ChooseInfo(part, state);
    if (fill->GetFillGradient().Get() == gradient.Get()) return false;
    fill->SetGradient(gradient);
    return true;
}

bool GFillInfoMixin::ClearFill(long part, long state) {
    GIFill* fill = ChooseInfo(part, state);
    if (!fill->IsFillOn()) return false;
    fill->SetNoFill();
    return true;
}

bool GFillInfoMixin::SetFillMode(const GMode& mode, long part, long state) {
    ChooseInfo(part, state)->SetMode(mode);
    return true;
}

bool GFillInfoMixin::SetFillModeKind(long kind, long part, long state) {
    ChooseInfo(part, state)->SetModeType(kind);
    return true;
}

bool GFillInfoMixin::SetFillOpacity(uint8_t opacity, long part, long state) {
    GIFill* fill = ChooseInfo(part, state);
    if (fill->GetFillMode().opacity == opacity) return false;
    fill->SetOpacity(opacity);
    return true;
}

bool GFillInfoMixin::SetFillChannelMask(long mask, long part, long state) {
    GIFill* fill = ChooseInfo(part, state);
    if (static_cast<long>(fill->GetFillMode().channels) == mask) return false;
    fill->SetChannels(static_cast<uint8_t>(mask));
    return true;
}
