#pragma once
// The detector the expander and the simple compressor run: at the host's
// rate, with the side chain's width, one control step per sample, and every
// channel following the first, so that one gain keeps the stereo image.

#include <memory>

#include "dsp/dynamics_detector.h"

class CPlugInShell;

std::unique_ptr<CDynamicsDetector> MakeLinkedDetector(CPlugInShell& shell, long channels);
