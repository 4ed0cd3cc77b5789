#pragma once
// One parameter of a built-in plug-in. The parameter lives as a whole step
// between 0 and the step count; subclasses map steps to values and texts.
// Every change goes through SetStep, which consults and tells the
// controller's dependencies and reports the change to the owning shell.

#include <cstdint>
#include <vector>

class CPlugInShell;
class CDEPDependency;

// Replaces a controller's own text conversions (a parameter shown in other
// units).
class CCTRLFormatter {
public:
    virtual ~CCTRLFormatter() = default;
    virtual bool TextToStep(const char* text, long* step) = 0;
    virtual bool StepToText(char* text, long size, long step) = 0;
};

// Why a parameter changes; decides which checks, dependencies and host
// notifications run.
enum ChangeReason : long {
    kReasonSilent = 0,       // dependencies mirroring; intermediate editor drags
    kReasonInternal = 1,     // plug-in internals
    kReasonSpringBack = 2,   // momentary controls returning to rest
    kReasonUser = 3,         // host, editor, restrictions
    kReasonCompleting = 4,   // completing editor change; parameter reset
    kReasonRestore = 5,      // setting readers and restoring plug-ins
};

// Controller state flags.
enum ControllerFlag : uint32_t {
    kCtrlMenu = 0x1,
    kCtrlNoSteps = 0x30,           // 0x10 (quiet host code) with 0x20
    kCtrlQuietHostCode = 0x10,
    kCtrlPlugInMark = 0x40,
    kCtrlFixed = 0x100,
    kCtrlEngineReported = 0x200,
    kCtrlHidden = 0x210,           // both bits
    kCtrlNotModifying = 0x40000,
    kCtrlWatched = 0x80000,
    kCtrlDriven = 0x100000,
    kCtrlCompletingReason = 0x200000,
    kCtrlShortConstructorFlags = 0x40138,
};

// Display format flags.
enum FormatFlag : uint32_t {
    kFormatPlusSign = 0x1,
    kFormatAutoDecimals = 0x2,
    kFormatRound125 = 0x4,
    kFormatNoUnit = 0x8,
};

// Kinds of dependency registration.
enum DependencyKind : unsigned long {
    kDependBeforeChange = 1,
    kDependAfterChange = 2,
    kDependTouch = 4,
    kDependDefault = 8,
};

class CCTRLController {
public:
    // Raises GSysMemoryException for a null shell, unit or format.
    CCTRLController(const char* name, const char* shortName, const char* unit, long steps,
                    CPlugInShell* shell, unsigned char formatFlags, const char* format,
                    long precision);
    // A label without steps that ignores SetValue.
    CCTRLController(const char* name, CPlugInShell* shell);
    virtual ~CCTRLController();
    CCTRLController(const CCTRLController&) = delete;
    CCTRLController& operator=(const CCTRLController&) = delete;

    virtual void SetStep(long step, long reason, CDEPDependency* sender);
    virtual bool IsStepEnabled(long step);
    virtual bool SetValue(float value, long reason, CDEPDependency* sender);
    virtual bool SetText(const char* text, long reason);
    virtual bool GetUnit(char* text, long size);
    virtual bool StepToValue(long step, float* value);
    virtual bool ValueToStep(float value, long* step);
    virtual bool TextToStep(const char* text, long* step);
    virtual bool StepToText(char* text, long size, long step);
    virtual const char* GetStepShortText(long step);

    float GetValue();
    bool GetValueAsString(char* text, int size);
    void SetChanged(bool changed);
    bool IsChanged() const { return changed_; }
    void SetTouched(bool touched, CDEPDependency* sender);
    bool IsTouched() const { return touched_; }
    void SetDefault(float value, CDEPDependency* sender);
    float GetDefault() const { return default_; }
    void Randomize(float percent, long reason);
    void AddDependency(CDEPDependency* dependency, unsigned long kinds);
    void RemoveDependency(CDEPDependency* dependency);

    float RoundValue(float x) const;
    void FormatValue(char* text, long size, float value);
    bool ParseNumber(const char* text, float* value) const;

    // Naming: long name, short name, info text and name prefix. Writes the
    // form that fits `size` (terminator included); returns the length written.
    long GetName(char* text, unsigned long size) const;
    const char* GetLongName() const { return name_; }
    const char* GetShortName() const { return shortName_; }
    const char* GetInfoText() const { return infoText_; }
    void SetInfoText(const char* text) { infoText_ = text; }
    const char* GetNamePrefix() const { return namePrefix_; }
    void SetNamePrefix(const char* prefix) { namePrefix_ = prefix; }
    // The name of the group of controllers this one belongs to ("" for none),
    // which hosts may show above a group's rows.
    const char* GetGroupName() const { return groupName_; }
    void SetGroupName(const char* name) { groupName_ = name ? name : ""; }

    CPlugInShell* GetShell() const { return shell_; }
    long GetIndex() const { return index_; }
    void SetIndex(long index) { index_ = index; }
    long GetStepCount() const { return stepCount_; }
    // The current step; -1 until the first SetStep of a full controller.
    long GetCurrentStep() const { return step_; }
    // The current step, 0 when none was set yet.
    long GetStep() const { return step_ < 0 ? 0 : step_; }

    uint32_t GetStateFlags() const { return stateFlags_; }
    void SetStateFlags(uint32_t flags) { stateFlags_ = flags; }
    void AddStateFlags(uint32_t flags) { stateFlags_ |= flags; }
    void ClearStateFlags(uint32_t flags) { stateFlags_ &= ~flags; }
    bool IsFixed() const { return (stateFlags_ & kCtrlFixed) != 0; }
    bool IsHidden() const { return (stateFlags_ & kCtrlHidden) == kCtrlHidden; }

    uint32_t GetFormatFlags() const { return formatFlags_; }
    const char* GetUnitText() const { return unit_; }
    void SetSpecial(float value, const char* text);
    uint32_t GetSetMask() const { return setMask_; }
    void SetSetMask(uint32_t mask) { setMask_ = mask; }
    bool IsDefaultFromSetting() const { return defaultFromSetting_; }
    void SetDefaultFromSetting(bool on) { defaultFromSetting_ = on; }
    bool IsDeferredUpdate() const { return deferredUpdate_; }
    void SetDeferredUpdate(bool on) { deferredUpdate_ = on; }
    CCTRLFormatter* GetFormatter() const { return formatter_; }
    void SetFormatter(CCTRLFormatter* formatter) { formatter_ = formatter; }

    // The value shown as a text of its own ("mute", "off"), for text
    // converters that answer in the controller's place.
    bool HasSpecialText() const { return specialText_ != nullptr; }
    float GetSpecialValue() const { return specialValue_; }
    const char* GetSpecialText() const { return specialText_; }

protected:
    void MarkChangedForRedraw();
    // The mapping behind the current step changed (a menu entry got a new
    // value): the next GetValue maps the step again.
    void InvalidateValueCache() { cacheValid_ = false; }
    void SetFormatFlags(uint32_t flags) { formatFlags_ = flags; }

private:
    long FindEnabledStep(long requested);
    long StepOfValue();
    void CopyDisplayText(const char* source, char* text, long size);
    long ComputeAutomaticDecimals();

    const char* name_;
    const char* shortName_;
    const char* infoText_ = nullptr;
    const char* namePrefix_ = nullptr;
    const char* groupName_ = "";
    CPlugInShell* shell_;
    long index_ = -1;
    long stepCount_;
    long step_;
    float cachedValue_;
    bool cacheValid_ = false;
    bool touched_ = false;
    bool changed_;
    float default_ = 0.0f;
    const char* unit_;
    std::vector<char> format_;
    long precision_ = 0;
    long roundingLimit_ = 0;
    long integerDigits_ = 0;
    long decimals_ = 0;
    bool unitSuppressed_ = false;
    uint32_t stateFlags_;
    uint32_t formatFlags_ = 0;
    long automaticDecimals_ = -1;
    float specialValue_ = 0.0f;
    const char* specialText_ = nullptr;
    uint32_t setMask_;
    bool defaultFromSetting_ = false;
    bool deferredUpdate_ = false;
    std::vector<CDEPDependency*> beforeChange_;
    std::vector<CDEPDependency*> afterChange_;
    std::vector<CDEPDependency*> touchDependencies_;
    std::vector<CDEPDependency*> defaultDependencies_;
    CCTRLFormatter* formatter_ = nullptr;
};
