#pragma once
// A root object in a bare control that tools hang on: a 200 x 100 pixel
// frame, one unit per pixel, and values bound to control values of
// 0..10000 (bitmaps: their own range).

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

struct ToolGraph {
    static constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

    GRP<ValueControl> control{new ValueControl};
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVmBitmap> bits = ZUZVmBitmap::Create(control.Get());

    ToolGraph() {
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {200, 100}, {1, 1}, {}));
        root->SetPxRect({0, 0, 200, 100});
    }
    // reset: the control value (0..10000 over min..max) a reset goes to.
    GRP<ZUZValue> Rational(long id, double start, double min, double max, long reset = 0) {
        AddControlValue(*control, id, 0, 10000, reset);
        return GRP<ZUZValue>(
            ZUZVaRational::Create("", start, id, kReadWrite, linear, max - min, min, max, false, -1).Get());
    }
    // Bit 0 is the switch; a reset switches it off.
    GRP<ZUZValue> Switch(long id, bool on) {
        GRP<ZUZValue> value(ZUZVaBitmap::Create("", on ? 1 : 0, id, kReadWrite, bits, 1, 0, -1).Get());
        control->SetResetValue(0, id);
        return value;
    }
};
