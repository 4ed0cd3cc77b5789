#include "toolkit/views/drawing/line_info_mixin.h"

bool GLineInfoMixin::SetLineColor(const GRGB& colour, long part, long state) {
    GILine* line = ChooseInfo(part, state);
    if (line->GetLineColor() == colour) return false;
    line->SetColor(colour);
    return true;
}

bool GLineInfoMixin::SetLineStyle(long style, long part, long state) {
    GILine* line = ChooseInfo(part, state);
    if (line->GetLineStyle() == style) return false;
    line->SetStyle(style);
    return true;
}

bool GLineInfoMixin::SetLineMode(const GMode& mode, long part, long state) {
    ChooseInfo(part, state)->SetMode(mode);
    return true;
}

bool GLineInfoMixin::SetLineGradient(const GRP<GGradient>& gradient, long part, long state) {
    GILine* line = ChooseInfo(part, state);
    if (line->GetLineGradient().Get() == gradient.Get()) return false;
    line->SetGradient(gradient);
    return true;
}

bool GLineInfoMixin::SetLineWidth(float width, long part, long state) {
    GILine* line = ChooseInfo(part, state);
    // A NaN on either side never compares equal, so it always redraws.
    if (line->GetLineWidth() == width) return false;
    line->SetWidth(width);
    return true;
}
