#pragma once
// The second-order section types, numbered as settings store them. The
// biquad chain offers all fifteen; the single filter module the first
// thirteen.

struct TBiquadSection {
    enum Type : long {
        kPrototypeLowPass = 0,
        kBandPass = 1,
        kPrototypeHighPass = 2,
        kPeakBand = 3,
        kPeak = 4,
        kFirstOrderHighShelf = 5,
        kHighShelf = 6,
        kFirstOrderLowShelf = 7,
        kLowShelf = 8,
        kFirstOrderLowPass = 9,
        kFirstOrderHighPass = 10,
        kFirstOrderAllPass = 11,
        kAllPass = 12,
        kPrototypeBandPass = 13,
        kMirroredHighShelf = 14,
    };
};
