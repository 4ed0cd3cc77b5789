#pragma once
// One coordinate of a value shape, optionally bound to a value of the
// layered view: the coordinate in the layer's plane, its span, the bound
// value id and the mapper between coordinate and normalised value. The
// value never changes the view's value by itself: it takes a coordinate, or
// writes the view's value and takes the coordinate when the change comes
// back. Change flags: bit 0 set directly, bits 0 and 1 written to the view.

#include <cstdint>

class GAGLayerView;
class GAGValueMapper;
class GAGValueShape;

class GAGValue {
public:
    GAGValue() = default;
    GAGValue(GAGValueShape* owner, long id, GAGValueMapper* mapper = nullptr, double value = 0.0);
    virtual ~GAGValue() = default;

    GAGValueShape* GetOwner() const { return owner_; }
    double GetRequestedValue() const { return requested_; }
    double GetValue() const { return value_; }
    double GetMin() const { return min_; }
    double GetMax() const { return max_; }
    long GetId() const { return id_; }
    bool IsEnabled() const { return enabled_; }
    GAGValueMapper* GetMapper() const { return mapper_; }
    bool SetOwner(GAGValueShape* owner);
    bool SetMin(double min);
    bool SetMax(double max);
    bool SetId(long id);
    bool SetEnabled(bool enabled);
    bool SetMapper(GAGValueMapper* mapper);

    uint8_t GetFlags() const { return flags_; }
    bool IsChanged() const { return (flags_ & kChanged) != 0; }
    bool HasChanges() const { return flags_ != 0; }
    bool IsSent() const { return (flags_ & kSentPair) == kSentPair; }
    bool SetChanged(bool on);
    bool SetSent(bool on);
    bool SetFlags(bool on);

    // Repeated requests of one coordinate are filtered; true when the
    // coordinate changed.
    bool SetValue(double x);
    // The coordinate the mapper makes of the bound value (0 without a mapper).
    double GetMappedValue() const;
    // The view of the owner's layer, null when there is none.
    GAGLayerView* GetControl() const;
    // Writes a coordinate to the bound value through the mapper; the
    // coordinate itself waits for the change to come back.
    bool SendToControl(double x);

private:
    static constexpr uint8_t kChanged = 0x1;
    static constexpr uint8_t kSentPair = 0x3;

    uint8_t flags_ = 0;
    GAGValueShape* owner_ = nullptr;
    double requested_ = 0.0;
    double value_ = 0.0;
    double min_ = 0.0;
    double max_ = 1.0;
    int32_t id_ = -1;
    bool enabled_ = true;
    GAGValueMapper* mapper_ = nullptr;
};
