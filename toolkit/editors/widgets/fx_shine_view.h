#pragma once
// A view that sweeps a white highlight back and forth across a picture of
// what lies behind it: while the view is active a 750 ms timer moves the
// highlight 5 pixels a tick from the left edge to the right and back, and
// each tick draws at once.
//
// The picture behind the view is captured once, on the first activation or
// tick that finds the view on screen. A deactivation stops the sweep; the
// next activation starts it again from the left edge.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/view.h"

class GFXShineView : public GView, public GTimerMixin {
public:
    static constexpr int32_t kTickMs = 750;
    static constexpr int32_t kStepPixels = 5;

    // The owner word and reference are kept for the owner; columns x rows
    // is the size of a scratch buffer of 32-bit words the view keeps from
    // its first activation.
    GFXShineView(GView* parent, const TInfo& info, void* ownerReference, intptr_t ownerWord, int32_t columns,
                 int32_t rows);
    ~GFXShineView() override;

    void Draw(GPort* port) override;
    // One step of the sweep, then an immediate redraw.
    void OnTimer() override;

    // ---- What the owner and the tests read ----
    int32_t GetPosition() const { return position_; }
    int32_t GetStep() const { return step_; }
    const GRP<GImage>& GetBaseImage() const { return baseImage_; }
    void* GetOwnerReference() const { return ownerReference_; }
    intptr_t GetOwnerWord() const { return ownerWord_; }
    size_t GetBufferSize() const { return buffer_.size(); }

protected:
    void HandleActiveChanged(bool active) override;

private:
    // The picture of what lies behind the view; false when none can be made.
    bool CaptureBase();
    void CaptureWhenShown();
    bool CreateWorkImage();
    void PrepareBuffer();
    void StartSweep();
    void Step();

    GRP<GImage> baseImage_;
    GRP<GImage> workImage_;
    GRP<GPort> workPort_;
    std::vector<uint32_t> buffer_;
    void* ownerReference_;
    intptr_t ownerWord_;
    int32_t columns_;
    int32_t rows_;
    int32_t position_ = 0;
    int32_t step_ = kStepPixels;
};
