#pragma once
// The peak search over regions, and normalizing: region gains set so that
// the peak lands on the level the user chose, only the gains changing (with
// undo).

#include <cstdint>
#include <string>
#include <vector>

class SvDocData;
class SvRegion;

// The level of an amount in dB (at most 0 dB) less 100 steps of 16-bit full
// scale: 0 dB gives 0.99694815; negative below about -50 dB.
double SvNormalize_Target(double amountDb);
// The common gain of a joint normalize: T / P, 0 when negative, at most 8
// (about +18 dB).
double SvNormalize_JointGain(double target, double peak);
// A gain as the user reads it: decibels with their sign and two decimals
// ("+3.52 dB"); "-inf dB" for a gain of 0.
std::string SvNormalize_GainText(double gain);

// Searches the highest peak of the regions at unity gain through the mix
// chain. Outs: peak 0 and position -1 unless a region qualified.
bool SvBatch_SearchRegionsPeak(SvDocData* docData, const std::vector<SvRegion*>& regions, int64_t* peakPosition,
                               float* peak, void* window);
// The whole mix's peak with the results table; the outs stay -1 and 0.
bool SvBatch_SearchDiscPeak(SvDocData* docData, int64_t* peakPosition, float* peak, void* window);
// The normalize command for the selected regions.
void SvBatch_NormalizeRegions(SvDocData* docData, const std::vector<SvRegion*>& regions, void* window);
