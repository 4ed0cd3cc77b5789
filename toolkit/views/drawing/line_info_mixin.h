#pragma once
// Line styles of a widget by (part, state); see GInfoArrayMixin for the
// fall-back rule. Each setter answers whether a redraw is needed; setting
// a blend mode always does.

#include "toolkit/views/drawing/info_array_mixin.h"

class GLineInfoMixin : public GInfoArrayMixin<GILine> {
public:
    ~GLineInfoMixin() override = default;

    virtual GILine GetLineInfo(long part, long state) { return CopyInfo(part, state); }
    virtual GILine GetLineInfoConst(long part, long state) const { return CopyInfo(part, state); }
    virtual void SetLineInfo(const GILine& info, long part, long state) { SetInfo(info, part, state); }
    virtual bool SetLineColor(const GRGB& colour, long part, long state);
    virtual bool SetLineStyle(long style, long part, long state);
    virtual bool SetLineMode(const GMode& mode, long part, long state);
    // Compares the gradient held, not its stops.
    virtual bool SetLineGradient(const GRP<GGradient>& gradient, long part, long state);
    virtual bool SetLineWidth(float width, long part, long state);
};
