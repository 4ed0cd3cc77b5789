#pragma once
// The values the envelope tests give the view: times of 1000 ms (0..2000),
// levels 50, 100, 50, 75, 0 (y 0, 1, 0, 0.5, -1 over 0..100), a time scale
// of 100, both envelopes on, and the other values over 0..100 at 0. With
// unit A = 1000 the plane is 8000 units wide and the breakpoints stand at
// 0, 1000 .. 4000.

#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"

namespace envelopetest {

inline void SetValues(GAGKessaEnvelopeView& view) {
    for (long v : {0L, GAGKessaEnvelopeView::kValueStride}) {
        for (long id = 2; id <= 27; ++id) view.SetValueRange(0, 0, 100, id + v);
        for (long k = 1; k <= 4; ++k) view.SetValueRange(1000, 0, 2000, 4 * k + 4 + v);
        view.SetValueRange(0, 0, 4, 24 + v);
        view.SetValueRange(4, 0, 4, 25 + v);
        view.SetValueRange(0, 0, 4, 26 + v);
        view.SetValueRange(0, 0, 1, 28 + v);
        view.SetValueRange(100, 0, 1000, 29 + v);
        view.SetValueRange(1, 0, 1, 30 + v);
        const long levels[] = {50, 100, 50, 75, 0};
        view.SetValueRange(levels[0], 0, 100, 7 + v);
        for (long k = 1; k <= 4; ++k) view.SetValueRange(levels[k], 0, 100, 4 * k + 7 + v);
    }
    view.SetValueRange(0, 0, 1, 0);
    view.SetValueRange(0, 0, 1, 1);
}

}  // namespace envelopetest
