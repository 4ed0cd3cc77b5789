#pragma once
// The reverb family's entry for the program: one call hands every shell
// factory of the family to the built-in plug-in table, before the table is
// scanned for the catalogue. The family knows the table only through the
// registration function it is given.

#include <cstdint>

class CPlugInShell;

using ReverbShellFactory = CPlugInShell* (*)(int32_t variant);
using ReverbFactoryRegistrar = bool (*)(int32_t plugInID, int32_t variant, ReverbShellFactory factory);

// Registers every algorithmic reverb shell; false when the table refused one.
bool RegisterReverbPlugIns(ReverbFactoryRegistrar registrar);
