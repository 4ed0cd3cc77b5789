#pragma once
// A continuous quantity in a range: a band's frequency, a pan angle. It
// clamps, or wraps around (angles), and remembers the value last asked for,
// so a value held at a limit keeps its distance to the values moved with it.
// Its control value holds a position between the control's limits through
// the value's model.

#include <string>
#include <vector>

#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/shape-graph/values/value_sync.h"

class ZUZVaRational : public ZUZValue {
public:
    static GRP<ZUZVaRational> Create(const std::string& name, double start, long id, unsigned long flags,
                                     const GRP<ZUZVmRational>& model, double span, double min, double max, bool wrap,
                                     long tag);

    double GetDesiredValue() const { return desiredValue_; }
    bool ResetDesiredValue();
    bool IsWrapping() const { return wrap_; }
    const GRP<ZUZVmRational>& GetModel() const { return model_; }
    bool SetModel(const GRP<ZUZVmRational>& model);

    // Models that compute other values from this one and are told when it
    // changes. Plain pointers: such a model holds this value and takes
    // itself off when it goes.
    bool AddDependentModel(ZUZVmRational* model);
    bool RemoveDependentModel(ZUZVmRational* model);
    GGeoRect<float> GetDependentsRect();

    // Syncs that move this value with others; the value holds them.
    bool AddSync(const GRP<ZUZVsRational>& sync);
    bool RemoveSync(const GRP<ZUZVsRational>& sync);
    bool ClearSyncs();
    // Counted per sync: quiet around each write into the control.
    bool EnableSyncs(bool enable);
    // change as a fraction of the range; nothing while no object shows the
    // value or when it did not move.
    GGeoRect<float> SyncOthers(double change);
    GGeoRect<float> ResetSynced();

    std::string GetDebugString() const override;
    std::string GetText() const override;
    GGeoRect<float> ResetToDefault() override;
    double GetValue() const override { return value_; }
    double GetMin() const override { return min_; }
    double GetMax() const override { return max_; }
    double GetSpan() const override { return span_; }
    GGeoRect<float> SetValue(double v, bool send, bool forced, bool sync) override;
    bool SetMin(double min) override;
    bool SetMax(double max) override;
    bool SetSpan(double span) override;
    GGeoRect<float> ReadFromControl() override;
    bool WriteToControl(bool send, bool forced) override;
    bool Attach() override;
    GGeoRect<float> HandleOptionClick(const GModifier& modifiers) override;
    GGeoRect<float> SetSelected(bool selected) override;
    GControl* GetControl() const override;

private:
    ~ZUZVaRational() override;
    ZUZVaRational(double start, long id, unsigned long flags, const GRP<ZUZVmRational>& model, double span,
                  double min, double max, bool wrap, long tag);
    double Low() const;
    double High() const;
    // v brought into [low, high] by the value's rule.
    double Limited(double v) const;
    double RelativeChange(double old) const;

    double value_;
    double desiredValue_;
    double min_;
    double max_;
    double span_;
    bool wrap_;
    GRP<ZUZVmRational> model_;
    std::vector<ZUZVmRational*> dependents_;
    std::vector<GRP<ZUZVsRational>> syncs_;
};
