#pragma once
// Couplings between the controllers of one plug-in: a dependency can correct
// or refuse a proposed step, follow a change with changes of other
// controllers, forward touch gestures and follow default changes. The shell
// owns the dependencies; each registers itself with the controllers it
// watches and removes itself again when destroyed.

#include <vector>

class CPlugInShell;
class CCTRLController;
class CCTRLPolySync;

class CDEPDependency {
public:
    // Raises GSysMemoryException for a null shell.
    explicit CDEPDependency(CPlugInShell* shell);
    virtual ~CDEPDependency();
    CDEPDependency(const CDEPDependency&) = delete;
    CDEPDependency& operator=(const CDEPDependency&) = delete;

    // The step to take; a negative answer vetoes the change.
    virtual long BeforeChange(long index, long step, long reason);
    virtual void AfterChange(long index, long step, long reason);
    // True lets the controller report the gesture to the host.
    virtual bool Touch(long index, bool touched);
    virtual void DefaultChanged(long index, float value);

    // The shell's controller `index`; GSysMemoryException when there is none.
    CCTRLController* GetShellControllerThrow(long index) const;
    CPlugInShell* GetShell() const { return shell_; }

protected:
    // Registers with `controller` for `kinds` and remembers it, so that the
    // destructor can remove the registration again.
    void Watch(CCTRLController* controller, unsigned long kinds);

private:
    CPlugInShell* shell_;
    std::vector<CCTRLController*> watched_;
};

// Randomises a set of controllers when a trigger reaches its fire step, then
// puts the trigger back on its reset step.
class CDEPRandomizeOnStep : public CDEPDependency {
public:
    CDEPRandomizeOnStep(CPlugInShell* shell, long trigger, long fireStep, long resetStep, long amountIndex);
    void AddController(CCTRLController* target);
    void AfterChange(long index, long step, long reason) override;

private:
    CCTRLController* trigger_;
    long triggerIndex_;
    long fireStep_;
    long resetStep_;
    CCTRLController* amount_;
    std::vector<CCTRLController*> targets_;
};

// Keeps a lower controller's step at or below an upper controller's step.
class CDEPKeepOrder : public CDEPDependency {
public:
    CDEPKeepOrder(CPlugInShell* shell, long lower, long upper);
    void AfterChange(long index, long step, long reason) override;

private:
    long lower_;
    long upper_;
};

// Copies the source's value to the target (and back, unless one-way).
class CDEPLinkValues : public CDEPDependency {
public:
    CDEPLinkValues(CPlugInShell* shell, long source, long target, bool oneWay);
    void AfterChange(long index, long step, long reason) override;

private:
    long source_;
    long target_;
    bool oneWay_;
};

// A button that springs back to its rest value, at once or on release.
class CDEPMomentary : public CDEPDependency {
public:
    CDEPMomentary(CPlugInShell* shell, long index, float restValue, bool waitForRelease);
    void AfterChange(long index, long step, long reason) override;
    bool Touch(long index, bool touched) override;
    long GetRestStep() const { return restStep_; }

private:
    long index_;
    long restStep_;
    bool pending_ = false;
    bool waitForRelease_;
};

// Mirrors a menu as a row of radio buttons.
class CDEPMenuToRadioButton : public CDEPDependency {
public:
    struct tButton {
        CCTRLController* button;
        long index;
        long menuStep;
    };
    CDEPMenuToRadioButton(CPlugInShell* shell, long menuIndex, float noneValue);
    void AddButton(long buttonIndex, float menuValue);
    void AfterChange(long index, long step, long reason) override;

private:
    std::vector<tButton> buttons_;
    long menuIndex_;
    CCTRLController* menu_;
    long noneStep_;
};

// A sync switch that moves its tempo-synced controllers between free and
// note values.
class CDEPSwitchGroup : public CDEPDependency {
public:
    CDEPSwitchGroup(CPlugInShell* shell, long switchIndex);
    void AddController(CCTRLPolySync* member);
    void AfterChange(long index, long step, long reason) override;

private:
    CCTRLController* switch_;
    long switchIndex_;
    std::vector<CCTRLPolySync*> members_;
};
