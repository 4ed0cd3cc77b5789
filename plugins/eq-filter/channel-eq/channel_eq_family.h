#pragma once
// The channel EQ family's entry for the program: hands the shell factories
// of the multi-band and linear-phase EQs to the built-in plug-in table.

#include <cstdint>

class CPlugInShell;

using ChannelEqShellFactory = CPlugInShell* (*)(int32_t variant);
using ChannelEqFactoryRegistrar = bool (*)(int32_t plugInID, int32_t variant, ChannelEqShellFactory factory);

// Registers every shell of the family; false when the table refused one.
bool RegisterChannelEqPlugIns(ChannelEqFactoryRegistrar registrar);
