#pragma once
// The convolution reverb's entry for the program: one call hands its shell
// factory to the built-in plug-in table, before the table is scanned for
// the catalogue. The family knows the table only through the registration
// function it is given.

#include <cstdint>

class CPlugInShell;

using ConvolutionReverbShellFactory = CPlugInShell* (*)(int32_t variant);
using ConvolutionReverbFactoryRegistrar = bool (*)(int32_t plugInID, int32_t variant,
                                                   ConvolutionReverbShellFactory factory);

// Registers the convolution reverb; false when the table refused it.
bool RegisterConvolutionReverbPlugIns(ConvolutionReverbFactoryRegistrar registrar);
