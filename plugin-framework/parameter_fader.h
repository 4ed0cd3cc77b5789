#pragma once
// The fader of a third-party plug-in's parameter: reads the parameter's
// description once, derives a unit text, display rules and a step count, and
// maps steps to values and back through a parameter source, so that its step
// texts look like those of the built-in parameters.

#include <cstdint>
#include <string>
#include <vector>

// Low four bits of the display flags.
constexpr uint32_t kParameterDisplayInteger = 1;     // whole-numbered values
constexpr uint32_t kParameterDisplayValueTexts = 2;  // a text per step
constexpr uint32_t kParameterDisplayMilli = 4;       // values below 0.1 as thousandths, "m" on the unit
constexpr uint32_t kParameterDisplayKilo = 8;        // values of 1000 and more as thousands, "k" on the unit
constexpr uint32_t kParameterDisplayBits = 15;
// Upper bits: what the plug-in says of its parameter.
constexpr uint32_t kParameterFlagHighResolution = 1u << 23;
constexpr uint32_t kParameterFlagReadable = 1u << 30;
constexpr uint32_t kParameterFlagWritable = 1u << 31;

// Unit codes with a meaning of their own here (the others only pick a text).
constexpr int32_t kParameterUnitIndexed = 1;
constexpr int32_t kParameterUnitBoolean = 2;
constexpr int32_t kParameterUnitCustom = 26;

struct SParameterDescription {
    std::string name;
    int32_t unit = 0;
    std::string customUnitName;  // the unit's own name, for kParameterUnitCustom
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float defaultValue = 0.0f;
    uint32_t flags = 0;
};

// Where a fader's parameter lives.
class CParameterSource {
public:
    virtual ~CParameterSource() = default;
    // False when the parameter cannot be described.
    virtual bool Describe(SParameterDescription* description) const = 0;
    // An indexed parameter's texts in order of value; false when it has none.
    virtual bool ValueStrings(std::vector<std::string>* strings) const = 0;
    virtual float ReadValue() const = 0;
    // False when the parameter refused the value.
    virtual bool WriteValue(float value) = 0;
};

class CParameterFader {
public:
    // `source` outlives the fader.
    explicit CParameterFader(CParameterSource* source);

    const std::string& Name() const { return name_; }
    int32_t Unit() const { return unit_; }
    uint32_t DisplayFlags() const { return displayFlags_; }
    int32_t GetStepCount() const { return stepCount_; }

    // The step of the parameter's current value.
    long GetStep() const;
    // Writes the value of `step` (clamped to the steps); false for a
    // parameter that is not writable or has no steps.
    bool SetStep(long step);
    // Neither readable nor writable.
    bool IsHidden() const;
    bool IsReadOnly() const;

    // The text of `step` and of the unit at the current value, cut to
    // size - 1 characters and terminated; 0 for no text or no room.
    int GetStepText(char* text, long size, long step) const;
    int GetUnitText(char* text, long size) const;

private:
    void TakeUnit(const SParameterDescription& description);
    void TakeValueStrings();

    CParameterSource* source_;
    std::string name_;
    int32_t unit_ = 0;
    std::string unitText_;
    float minValue_ = 0.0f;
    float maxValue_ = 0.0f;
    uint32_t displayFlags_ = 0;
    std::vector<std::string> valueTexts_;
    int32_t stepCount_ = 0;
};
