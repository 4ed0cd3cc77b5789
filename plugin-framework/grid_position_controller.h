#pragma once
// A tap's position on the multi-tap delay's grid, shown as bar:beat:division
// of the host's time signature.

#include "plugin-framework/numeric_controllers.h"

class CTempoSyncHelper;

// One row of the plug-in's grid table: two factors whose product is the
// number of grid positions per note, and the row's menu text.
struct TGridEntry {
    long first;
    long second;
    const char* text;
};

// What the position text reads from the plug-in. Nothing here is owned; the
// plug-in keeps the table and the tempo sync alive as long as the controller.
struct TGridPosSource {
    long gridIndex = -1;                         // the grid controller; -1 for none
    const TGridEntry* gridTable = nullptr;
    long gridRows = 0;
    const CTempoSyncHelper* tempoSync = nullptr; // null counts as 4/4
};

class CCTRLGridPos : public CCTRLLinear {
public:
    static constexpr long kFactorWithoutGrid = 16;

    CCTRLGridPos(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                 CPlugInShell* shell, const TGridPosSource& source);
    bool StepToText(char* text, long size, long step) override;
    // The product of the selected grid row (a negative step counts as 0).
    long GetGridFactor();

private:
    TGridPosSource source_;
};
