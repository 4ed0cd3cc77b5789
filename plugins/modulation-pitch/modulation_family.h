#pragma once
// The modulation family's entry for the program: one call hands every shell
// factory of the family to the built-in plug-in table, before the table is
// scanned for the catalogue. The family knows the table only through the
// registration function it is given.

#include <cstdint>

class CPlugInShell;

using ModulationShellFactory = CPlugInShell* (*)(int32_t variant);
using ModulationFactoryRegistrar = bool (*)(int32_t plugInID, int32_t variant, ModulationShellFactory factory);

// Registers every shell of the family; false when the table refused one.
bool RegisterModulationPlugIns(ModulationFactoryRegistrar registrar);
