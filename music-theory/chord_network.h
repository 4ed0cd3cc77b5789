#pragma once
// The trained chord-root recogniser: 24 inputs (intervals above the lowest
// note over two octaves), two hidden layers of 15, 12 outputs (the root's
// distance above the lowest note).

#include "music-theory/neural_net.h"

// The record the process-wide recogniser is built from.
const TPredefinedWeights& PredefinedChordWeights();

// The process-wide recogniser; built on first use and never trained.
CNeuralNet& ChordNetwork();
