#pragma once
// The base of a graph value: one editable quantity bound by id to an integer
// control value of the hosting control. It knows the objects that show it
// (plain pointers: objects hold their values through their handlers, and a
// shape leaving the tree takes itself off), so every change can answer the
// pixel rectangle to redraw, old and new place together. The value kinds
// (a double in a range, a word of switch bits) build on it.

#include <set>
#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class GControl;
class GModifier;
class GValue;
class ZUZObject;

class ZUZValue : public GRefCounted {
public:
    // The value may take its state from the control.
    static constexpr unsigned long kReadFromControl = 0x01;
    // The value may write its state into the control.
    static constexpr unsigned long kWriteToControl = 0x10;

    long GetID() const { return id_; }
    bool SetId(long id);
    unsigned long GetFlags() const { return flags_; }
    // Flags 0 make the value ignore every set: a drag locks values this way.
    bool SetFlags(unsigned long flags);
    long GetTag() const { return tag_; }
    bool SetTag(long tag);
    const std::string& GetName() const { return name_; }
    GRP<ZUZValue> GetRP() { return GRP<ZUZValue>(this); }

    bool AddObject(ZUZObject* object);
    bool RemoveObject(ZUZObject* object);
    bool ClearObjects();
    bool HasVisibleObject() const;
    bool HasUsableObject() const;
    bool HasSelectedObject() const;
    // Where the visible objects show this value, in their parents' frames.
    GGeoRect<float> GetObjectsRect() const;

    virtual std::string GetDebugString() const;
    // The control value's text and unit; empty without one.
    virtual std::string GetText() const;
    virtual GGeoRect<float> ResetToDefault() = 0;
    virtual unsigned long GetBits() const { return 0; }
    virtual bool IsOn() const { return false; }
    virtual double GetValue() const { return 0; }
    virtual double GetMin() const { return 0; }
    virtual double GetMax() const { return 0; }
    virtual double GetSpan() const { return 0; }
    // The control value under the id; null for ids of 0 and below or
    // without a control.
    GRP<GValue> GetValueObject() const;
    // The plug-in parameter the control value is bound to; 0 for none.
    long GetParamId() const;
    virtual GGeoRect<float> SetOn(bool /*on*/, bool /*send*/, bool /*forced*/, bool /*sync*/) { return {}; }
    virtual GGeoRect<float> SetValue(double /*v*/, bool /*send*/, bool /*forced*/, bool /*sync*/) { return {}; }
    virtual bool SetMin(double) { return false; }
    virtual bool SetMax(double) { return false; }
    virtual bool SetSpan(double) { return false; }
    virtual GGeoRect<float> ReadFromControl() = 0;
    virtual bool WriteToControl(bool send, bool forced) = 0;
    // The object joined a control: a bound parameter is the master and is
    // read, else the value is written. Answers false.
    virtual bool Attach();
    virtual GGeoRect<float> HandleOptionClick(const GModifier& /*modifiers*/) { return {}; }
    virtual GGeoRect<float> UpdateFromControl(bool /*force*/) { return ReadFromControl(); }
    virtual GGeoRect<float> SetSelected(bool /*selected*/) { return {}; }

    // The control of the value's model; null without one.
    virtual GControl* GetControl() const = 0;

protected:
    ZUZValue(long id, unsigned long flags, long tag) : flags_(flags), id_(id), tag_(tag) {}
    ~ZUZValue() override;

private:
    std::string name_;
    unsigned long flags_;
    long id_;
    std::set<ZUZObject*> objects_;
    long tag_;
};
