#pragma once
// Dependencies that single plug-ins use to mirror menus as buttons and to
// derive one parameter from others.

#include "plugin-framework/dependency.h"

// A four-entry menu (0 none, 1 both, 2 A only, 3 B only) mirrored by two
// on/off buttons. Without B only button A is driven and watched.
class CDEPPhaseReworked : public CDEPDependency {
public:
    CDEPPhaseReworked(CPlugInShell* shell, long menu, long buttonA, long buttonB, bool withB);
    void AfterChange(long index, long step, long reason) override;

private:
    long menu_;
    long buttonA_;
    long buttonB_;
    bool withB_;
};

// A menu whose entries 1 and 2 switch button A or button B on.
class CDEPOptionsReworked : public CDEPDependency {
public:
    CDEPOptionsReworked(CPlugInShell* shell, long menu, long buttonA, long buttonB);
    void AfterChange(long index, long step, long reason) override;

private:
    long menu_;
    long buttonA_;
    long buttonB_;
};

// The target's value is the sum of the values of a and b.
class CDEPDelayMappping : public CDEPDependency {
public:
    CDEPDelayMappping(CPlugInShell* shell, CCTRLController* target, CCTRLController* a, CCTRLController* b);
    void AfterChange(long index, long step, long reason) override;

private:
    CCTRLController* target_;
    CCTRLController* a_;
    CCTRLController* b_;
};

// The target's value is sign(v) x (2v)^4 x 0.00001 of the source's value v.
class CDEPDelayDecayReworked : public CDEPDependency {
public:
    CDEPDelayDecayReworked(CPlugInShell* shell, long source, long target);
    void AfterChange(long index, long step, long reason) override;

private:
    long source_;
    long target_;
};
