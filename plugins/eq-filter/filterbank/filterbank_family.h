#pragma once
// The filterbank family's entry for the program: hands the shell factories
// of the filterbank and the spectral gate to the built-in plug-in table.

#include <cstdint>

class CPlugInShell;

using FilterbankShellFactory = CPlugInShell* (*)(int32_t variant);
using FilterbankFactoryRegistrar = bool (*)(int32_t plugInID, int32_t variant, FilterbankShellFactory factory);

// Registers every shell of the family; false when the table refused one.
bool RegisterFilterbankPlugIns(FilterbankFactoryRegistrar registrar);
