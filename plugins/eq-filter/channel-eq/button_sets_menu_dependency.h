#pragma once
// Switching one of several buttons on puts a menu on a fixed entry: the
// matching EQ uses it so that Match ends any learning and that learning or
// matching brings the view back to its automatic choice. Switching a
// button off does nothing.

#include <vector>

#include "plugin-framework/dependency.h"

class CDEPButtonOnSetsMenu : public CDEPDependency {
public:
    // The menu must exist (GSysMemoryException otherwise); a value without
    // an entry leaves the menu step at 0.
    CDEPButtonOnSetsMenu(CPlugInShell* shell, long menuIndex, float menuValue);
    // Ignored when the button does not exist or has no step for the value.
    void AddButton(long buttonIndex, float buttonValue);
    void AfterChange(long index, long step, long reason) override;

private:
    struct tButton {
        CCTRLController* button;
        long index;
        long step;
    };
    CCTRLController* menu_;
    long menuStep_ = 0;
    std::vector<tButton> buttons_;
};
