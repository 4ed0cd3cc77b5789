#pragma once
// Text styles of a widget by (part, state); see GInfoArrayMixin for the
// fall-back rule. Each setter answers whether the stored style changed, so
// that a caller changing several properties ORs the answers and redraws
// once.

#include "toolkit/views/drawing/info_array_mixin.h"

class GTextInfoMixin : public GInfoArrayMixin<GIText> {
public:
    ~GTextInfoMixin() override = default;

    virtual GIText GetTextInfo(long part, long state) { return CopyInfo(part, state); }
    virtual GIText GetTextInfoConst(long part, long state) const { return CopyInfo(part, state); }
    virtual void SetTextInfo(const GIText& info, long part, long state) { SetInfo(info, part, state); }
    virtual bool SetTextColor(const GRGB& colour, long part, long state);
    // The second colour compares red, green and blue only: its alpha byte
    // is not part of the look.
    virtual bool SetTextColor2(const GRGB& colour, long part, long state);
    virtual bool SetTextFont(long font, long part, long state);
    // The style word of a text is its alignment in the rectangle.
    virtual bool SetTextStyle(long style, long part, long state);
    virtual bool SetTextSize(float size, long part, long state);
};
