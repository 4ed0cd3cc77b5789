#include "toolkit/editors/factory/controller_text_value.h"

#include <new>

#include "plugin-framework/controller.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/control.h"

GControllerTextValue::GControllerTextValue(const GValue& bound, CCTRLController& controller)
    : GValue(bound.GetName().c_str(), bound.GetUnit().c_str(), bound.GetKind(), bound.GetMinValue(),
             bound.GetMaxValue(), bound.GetStepCount()),
      controller_(controller) {}

GControllerTextValue::GControllerTextValue(const char* name, const char* unit, long maximum,
                                           CCTRLController& controller)
    : GValue(name, unit, 0, 0, maximum, 0), controller_(controller) {}

GRP<GValue> GControllerTextValue::Create(const char* name, const char* unit, long maximum,
                                         CCTRLController& controller) {
    return GRP<GValue>(GCheckAlloc(new (std::nothrow) GControllerTextValue(name, unit, maximum, controller)));
}

bool GControllerTextValue::Replace(GControl& control, long valueId, CCTRLController* controller) {
    const GRP<GValue> bound = control.GetValueObject(valueId);
    if (!bound || !controller) return false;
    GRP<GValue> value(GCheckAlloc(new (std::nothrow) GControllerTextValue(*bound, *controller)));
    value->SetValue(bound->GetValue());
    value->SetResetValue(bound->GetResetValue());
    value->SetParameterId(bound->GetParameterId());
    value->SetLinkedParameterId(bound->GetLinkedParameterId());
    value->SetFlags(bound->GetFlags());
    value->SetText(bound->GetText(), bound->GetUnit());
    value->SetParameterValue(bound->GetParameterValue());
    control.SetValueObject(value, valueId);
    return true;
}

bool GControllerTextValue::FromText(long& out, const std::string& text) {
    long step = 0;
    if (!controller_.TextToStep(text.c_str(), &step)) return false;
    out = Clamp(step);
    return true;
}
