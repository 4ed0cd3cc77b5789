#pragma once
// One parameter value of a control: an integer kept inside its range, its
// normalised position in that range, an optional step grid, the texts that
// describe it and the plug-in parameter it is bound to. A control keeps its
// values by id as GRP<GValue>; the editor binding fills in texts, parameter
// ids and the reset value. Main thread only.

#include <cstdint>
#include <string>

#include "toolkit/foundation/ref_counted.h"

class GValue : public GRefCounted {
public:
    // Flag bits.
    static constexpr unsigned long kMouseEdit = 0x1;      // a mouse edit is under way
    static constexpr unsigned long kDiscreteEdit = 0x2;   // a step key, wheel or reset edit is under way
    static constexpr unsigned long kMarked = 0x10000;
    static constexpr unsigned long kEnabled = 0x100000;
    static constexpr unsigned long kInitialFlags = kMarked | kEnabled;

    // Null texts stay empty. The value starts at the minimum.
    static GRP<GValue> Create(const char* name, const char* unit, long kind, long minimum, long maximum,
                              long stepCount);

    void SetText(const std::string& text, const std::string& unit);
    // A raised minimum pulls the value up through the step grid; a lowered
    // maximum pulls it down without the grid.
    void SetMinValue(long minimum);
    void SetMaxValue(long maximum);
    void SetStartValue(long value) { startValue_ = Clamp(value); }
    void SetResetValue(long value) { resetValue_ = value; }
    void SetParameterId(long id) { parameterId_ = id; }
    void SetLinkedParameterId(long id) { linkedParameterId_ = id; }
    void SetFlags(unsigned long flags) { flags_ = flags; }

    const std::string& GetText() const { return valueText_; }
    const std::string& GetUnit() const { return unitText_; }
    const std::string& GetName() const { return name_; }
    long GetMinValue() const { return minimum_; }
    long GetMaxValue() const { return maximum_; }
    float GetNormValue() const { return normValue_; }
    long GetCenterValue() const { return centerValue_; }
    float GetNormCenter() const { return normCenter_; }
    long GetStartValue() const { return startValue_; }
    long GetResetValue() const { return resetValue_; }
    long GetStepCount() const { return stepCount_; }
    long GetKind() const { return kind_; }
    long GetParameterId() const { return parameterId_; }
    long GetLinkedParameterId() const { return linkedParameterId_; }
    float GetParameterValue() const { return parameterValue_; }
    unsigned long GetFlags() const { return flags_; }
    bool IsEnabled() const { return (flags_ & kEnabled) != 0; }

    // ---- Overridable by values with their own units ----
    virtual float GetValueAsFloat() { return AsFloat(); }
    virtual float FloatFor(long value) { return ClampToFloat(value); }
    virtual long GetValue() { return value_; }
    // Conversions clamp to the range and answer whether they worked.
    virtual bool ToText(std::string& out, long value);
    virtual bool ToFloat(float& out, long value);
    virtual bool ToLong(long& out, long value);
    // The leading decimal number of the text (white space skipped, an
    // optional sign, digits; the rest ignored; 0 without digits), clamped.
    virtual bool FromText(long& out, const std::string& text);
    // Rounded half up, clamped.
    virtual bool FromFloat(long& out, float value);
    virtual bool FromLong(long& out, long value);
    virtual bool SetValueFloat(float value) { return ApplyFloat(value); }
    virtual void SetParameterValue(float value) { parameterValue_ = value; }
    // Moves the value without the step grid.
    virtual bool SetValueFromLong(long value) { return SetValueFloat(static_cast<float>(value)); }
    // Clamps and quantises; answers whether the value or its position changed.
    virtual bool SetValue(long value);
    // Keeps the value where it is; only its normalised position is worked
    // out again.
    virtual void SetStepCount(long count);
    // The value becomes the float truncated toward zero and clamped; the
    // normalised position is that of the float itself.
    virtual bool ApplyFloat(float value);
    virtual bool ApplyValue(long value);
    virtual float ClampToFloat(long value) { return static_cast<float>(Clamp(value)); }
    virtual float AsFloat() { return static_cast<float>(value_); }

    long Clamp(long value) const;
    // The nearest grid position (ties upward, positions rounded half up),
    // the grid counted from the minimum; the value itself without a grid.
    long Quantize(long value) const;
    // The position of a value in the range; 0 in a range without width.
    float NormOf(double value) const;

protected:
    GValue(const char* name, const char* unit, long kind, long minimum, long maximum, long stepCount);

private:
    std::string unitText_;
    std::string valueText_;
    std::string name_;
    long minimum_;
    long maximum_;
    long value_;
    float normValue_ = 0.0f;
    long centerValue_;
    float normCenter_ = 0.5f;
    long startValue_;
    long resetValue_;
    long stepCount_;
    long kind_;
    long parameterId_ = 0;
    long linkedParameterId_ = 0;
    float parameterValue_ = 0.0f;
    unsigned long flags_ = kInitialFlags;
};
