// The busy indication on level 1 of Cavelle's progress bar. Changing a
// parameter that rebuilds the response lights it while the control is
// held and starts a 2.5 s fade when it is let go; the shell's idle work
// waits until the fade is over, so a knob turned step by step rebuilds the
// response once after the gesture instead of at every step. Any other
// change switches the indication off.

#include <chrono>

#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/foundation/change_message.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"

namespace {

constexpr long kBusyLevel = 1;

bool RebuildsResponse(long parameter) {
    return parameter == 4 || (parameter >= 10 && parameter <= 35) || parameter == 38 || parameter == 41 ||
           parameter == 42 || (parameter >= 45 && parameter <= 49) || parameter == 76;
}

// The parameter a control's value stands for: its own binding, else the
// parameter it is linked to.
long MessageParameter(const GControl& control, long valueId) {
    const long parameter = control.GetValueParamId(valueId);
    if (parameter > 0) return parameter;
    const GRP<GValue> value = control.GetValueObject(valueId);
    return value ? value->GetLinkedParameterId() : 0;
}

// A change is let go when the message says so, or unless the mouse is
// holding the control in a gesture that edits this value: a change the
// program makes itself is never held, so it can never leave the indication
// on. (A view may keep a value's edit mark after writing it for its own
// points, so the mark alone does not say that a hand is on it.)
bool IsReleased(const GControl& control, const GChangeMessage& message) {
    if (message.IsFinal() || !control.IsTracking()) return true;
    const GRP<GValue> value = control.GetValueObject(message.GetValueId());
    return !value || (value->GetFlags() & GValue::kMouseEdit) == 0;
}

}  // namespace

double CConvolutionReverbShell::BusyNow() const {
    if (busyClock_) return busyClock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CConvolutionReverbShell::SetBusy(bool on, bool fade) {
    if (on && fade) busyStart_.store(BusyNow(), std::memory_order_relaxed);
    busyState_.store(on ? (fade ? kBusyFading : kBusyOn) : kBusyOff, std::memory_order_release);
}

float CConvolutionReverbShell::BusyLevel() const {
    switch (busyState_.load(std::memory_order_acquire)) {
        case kBusyOn: return 1.0f;
        case kBusyFading: {
            const double t = BusyNow() - busyStart_.load(std::memory_order_relaxed);
            return t < kBusyFadeSeconds ? float(1.0 - t / kBusyFadeSeconds) : 0.0f;
        }
        default: return 0.0f;
    }
}

bool CConvolutionReverbShell::UpdateBusy() { return BusyLevel() > 0.0f; }

// The host's idle work asks UpdateBusy on a thread of its own: the bar,
// which belongs to the editor, follows at the editor's idle pass.
void CConvolutionReverbShell::ShowBusy() {
    if (views_.progress && IsEditorVisible()) views_.progress->SetLevel(kBusyLevel, BusyLevel(), true);
}

void CConvolutionReverbShell::TrackBusy(GChangeMessage& message) {
    const long id = message.GetId();
    if (id < kFirstParameterControl || id >= GetControlCount()) return;
    const GControl* control = GetControl(static_cast<unsigned long>(id));
    if (!control) return;
    const long parameter = MessageParameter(*control, message.GetValueId());
    if (RebuildsResponse(parameter) || (parameter == kFilterMode && lastChangeBusy_.load())) {
        SetBusy(true, IsReleased(*control, message));
    } else if (parameter != kFilterMode) {
        // Nothing waits for this change: it counts as final at once.
        message.SetFinal(true);
        SetBusy(false, false);
    }
    ShowBusy();
}
