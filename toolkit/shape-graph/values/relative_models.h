#pragma once
// Models that store a value relative to other values. The chain keeps its
// reference values in id order and stores each one's distance from the one
// before; the select model stores which reference value a value takes.
// Both register with their reference values, so a change there makes the
// values that depend on it re-read themselves. The reference values are
// known by plain pointers: the values served hold the model and are often
// reference values themselves; a value that goes takes itself off.

#include <map>

#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/values/value_model.h"

class ZUZVmRelativ : public ZUZVmRational {
public:
    static GRP<ZUZVmRelativ> Create(GControl* control, double offset, double scale);
    ~ZUZVmRelativ() override;

    // Reference values must be rational values; a value is held once.
    bool AddRefValue(long id, const GRP<ZUZValue>& value);
    // Look-ups never add an entry.
    GRP<ZUZValue> GetRefValueByID(long id) const;
    long GetRefValueId(const ZUZValue* value) const;
    long GetRefValueIndex(const ZUZValue* value) const;
    GRP<ZUZValue> GetRefValueAt(long position) const;
    bool ClearRefValues();
    bool RemoveRefValueAt(long position);

    void ForgetValue(const ZUZValue* value) override;
    float GetNormValue(const ZUZValue* value) const override;
    double GetValue(const ZUZValue* value) const override;
    // The next value of the chain re-reads; its own dependents carry the
    // change on down the chain.
    GGeoRect<float> GetDependentRect(const ZUZValue* changed) const override;

protected:
    ZUZVmRelativ(GControl* control, double offset, double scale) : ZUZVmRational(control, offset, scale) {}
    const std::map<long, ZUZValue*>& RefValues() const { return refValues_; }

private:
    void Unregister(ZUZValue& value);

    std::map<long, ZUZValue*> refValues_;
};

class ZUZVmRelativSelect : public ZUZVmRelativ {
public:
    static GRP<ZUZVmRelativSelect> Create(GControl* control, double offset);

    // The value that re-reads whenever a reference value changes. Known by
    // a plain pointer: the target usually holds this model itself.
    ZUZValue* GetTarget() const { return target_; }
    bool SetTarget(ZUZValue* target);
    void ForgetValue(const ZUZValue* value) override;

    // The control value holds the id of the usable reference value nearest
    // to the value.
    float GetNormValue(const ZUZValue* value) const override;
    double GetValue(const ZUZValue* value) const override;
    GGeoRect<float> GetDependentRect(const ZUZValue* changed) const override;

private:
    ZUZVmRelativSelect(GControl* control, double offset) : ZUZVmRelativ(control, offset, 1) {}

    ZUZValue* target_ = nullptr;
};
