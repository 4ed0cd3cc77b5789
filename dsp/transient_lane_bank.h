#pragma once
// The onset detector's band sections as its eight-lane loop runs them, kept
// from one block to the next. Gathering them from the band chain at every
// block (each band's coefficients and states converted from double and laid
// out in lanes) cost about a tenth of the loop's own work. The chain stays
// the owner of the states: they go back to it after every block, so that
// its own paths and its readers find them where they were, and the detector
// drops the kept copy whenever it changes the chain or lets another path
// run it.

#include "dsp/biquad_chain.h"
#include "dsp/filterbank_lanes8.h"

struct TTransientLaneBank {
    static constexpr int kSections = 3;
    // The chain's bands as lent; their states after the latest block.
    CBiquadChain::TFilterbankBlock block;
    dsp::lanes8::TBank<kSections> bank;
    // Every lane's sections without b1 and direct path.
    bool pure = false;
    // The bank equals what the chain would lend now.
    bool valid = false;
};
