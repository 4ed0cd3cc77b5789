#pragma once
// The burn options the user flips from the menu: simulation, burn as a
// session, underrun protection. All off when the program starts and never
// stored; the burn code reads them when it burns.

bool SvBurn_ToggleSimulationMode();
bool SvBurn_ToggleBurnAsSession();
bool SvBurn_ToggleUnderrunProtection();
bool SvBurn_SimulationMode();
bool SvBurn_BurnAsSession();
bool SvBurn_UnderrunProtection();

// Asks every disc recorder to eject its medium; true when one did.
bool SvBurn_EjectDiscs();

// Whether the system is recent enough for the burn set-up's newer options;
// asked of the system once, then answered from the cache.
bool SvBurn_SystemAfter1042();
