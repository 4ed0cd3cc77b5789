#include "toolkit/shape-graph/controls/surround_pan_models.h"

#include <cmath>

#include "toolkit/shape-graph/controls/surround_pan.h"

ZUZCtSurroundPan* ZUZ::PannerOf(GControl* control) { return dynamic_cast<ZUZCtSurroundPan*>(control); }

GRP<ZUZVmRational> ZUZVmSrndPan::Create(GControl* control, double offset, double scale) {
    return GRP<ZUZVmRational>(new ZUZVmSrndPan(control, offset, scale));
}

float ZUZVmSrndPan::GetNormValue(const ZUZValue* value) const {
    GControl* control = GetControl();
    if (!value || !control) return 0;
    float norm = control->GetNormValue(value->GetID());
    const long index = GetRefValueIndex(value);
    if (index <= 0) return norm;
    const GRP<ZUZValue> previous = GetRefValueAt(index - 1);
    if (!previous) return norm;
    double direction = value->GetValue();
    const double angle = previous->GetValue();
    // One step across the seam: directions are compared the short way.
    if (std::fabs(direction - angle) > 180) direction += angle > direction ? 360 : -360;
    const double span = value->GetSpan();
    if (GetScale() != 0 && span != 0) {
        norm = static_cast<float>((direction - (angle + GetOffset())) / (GetScale() * span));
    }
    if (norm < 0 || norm > 1) {
        // The spread ran over: the source turns round and the thumb keeps
        // its direction against the turned angle.
        if (ZUZCtSurroundPan* panner = ZUZ::PannerOf(control)) {
            panner->FlipAngle();
            norm += norm < 0 ? 1.0f : -1.0f;
        }
    }
    return norm;
}

GRP<ZUZVmRational> ZUZVmSrndPanLinear::Create(GControl* control, double offset, double scale) {
    return GRP<ZUZVmRational>(new ZUZVmSrndPanLinear(control, offset, scale));
}

float ZUZVmSrndPanLinear::GetNormValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    const double width = value->GetMax() - value->GetMin();
    if (GetScale() == 0 || width == 0) return control->GetNormValue(value->GetID());
    return static_cast<float>((value->GetValue() - (value->GetMin() + GetOffset())) / (GetScale() * width));
}
