#pragma once
// An invisible, clickable rectangle on an editor's background. Every press
// and release inside it goes to its listeners as a change message (id -12
// press, -13 release; the view id; the local point truncated; the button as
// the bits of a float: 0 left, 1.0 other, 2.0 right), so that an editor can
// react to a click on a part of its background picture.

#include "toolkit/foundation/sender.h"
#include "toolkit/views/core/view.h"

class GViewClickArea : public GView, public GSender {
public:
    static constexpr long kMessagePress = -12;
    static constexpr long kMessageRelease = -13;

    GViewClickArea(GView* parent, const TInfo& info);
    GViewClickArea(GView* parent, long id, const Rect& frame);
    ~GViewClickArea() override;

    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleMouseUp(const GMouseUpEvent& event) override;

    // True while a message is on its way to the listeners.
    bool IsSending() const { return sending_; }

private:
    bool Report(long message, const GMouseEvent& event, short button);

    bool sending_ = false;
};
