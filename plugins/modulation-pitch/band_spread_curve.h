#pragma once
// The band spread's editor curve: across the graph's width (the frequency
// controllers' steps), a cosine with one half period per band, its height
// following the intensity from the lower to the upper frequency; outside the
// band range it runs on to its next zero and then eases towards the edges.
// Values are pixels from the graph's centre line, one per column.

#include <vector>

struct TSpreadCurveInput {
    long width = 0, height = 0;
    long lowerStep = 0, upperStep = 0;          // frequency controllers' steps
    long lowerStepCount = 1, upperStepCount = 1;
    double lowerIntensity = 0.0, upperIntensity = 0.0;  // %
    double order = 2.0;
};

// Empty for a width below 2 or a step count of 0 or below.
std::vector<long> SpreadCurve(const TSpreadCurveInput& input);
