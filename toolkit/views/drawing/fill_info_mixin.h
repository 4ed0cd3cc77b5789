#pragma once
// Fill styles of a widget by (part, state); see GInfoArrayMixin for the
// fall-back rule. Each setter answers whether a redraw is needed. The blend
// mode setters always answer true: a mode record carries more than the
// fields a caller could compare.

#include <cstdint>

#include "toolkit/views/drawing/info_array_mixin.h"

class GFillInfoMixin : public GInfoArrayMixin<GIFill> {
public:
    ~GFillInfoMixin() override = default;

    virtual GIFill GetFillInfo(long part, long state) { return CopyInfo(part, state); }
    virtual GIFill GetFillInfoConst(long part, long state) const { return CopyInfo(part, state); }
    virtual void SetFillInfo(const GIFill& info, long part, long state) { SetInfo(info, part, state); }
    virtual bool SetFillColor(const GRGB& colour, long part, long state);
    // Compares the gradient held, not its stops.
    virtual bool SetFillGradient(const GRP<GGradient>& gradient, long part, long state);
    // True when the fill was on.
    virtual bool ClearFill(long part, long state);
    virtual bool SetFillMode(const GMode& mode, long part, long state);
    virtual bool SetFillModeKind(long kind, long part, long state);
    virtual bool SetFillOpacity(uint8_t opacity, long part, long state);
    // A mask wider than a byte always counts as a change; the byte is stored.
    virtual bool SetFillChannelMask(long mask, long part, long state);
};
