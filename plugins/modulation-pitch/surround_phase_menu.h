#pragma once
// The "Phase Mode" menu of the modulation effects that spread their LFO
// phases over surround speakers (surround_phase.h). Each step's value is the
// SurroundPhaseMode it selects; "-" (1000) keeps the phases as they are and
// "new random" (-1) draws a new seed on its way back to "random".

#include "plugin-framework/menu_controllers.h"

enum SurroundPhaseStep : long { kCircular = 0, kLeftRight, kFrontRear, kRandom, kKeep, kNewRandom };

// The menu, shown to the host only with more than two output channels.
CCTRLMenu* NewSurroundPhaseMenu(CPlugInShell* shell, bool surround);

// Makes the menu's "new random" draw a new seed into parameter `seed` and
// show "random" again.
void AddNewRandomSeedDependency(CPlugInShell& shell, long phaseMode, long seed);
