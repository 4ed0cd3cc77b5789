#pragma once
// The places of a surround layout that the surround correlation view knows
// (sector classes, by a speaker's angle) and the channel pairs it can draw
// (kinds, each a line from the first class's speaker to the second's).
// Class 0 and kind 0 stand for no place.

#include <array>

namespace surround_pairs {

enum TSectorClass : long {
    kNoClass = 0,
    kFrontLeft = 1,
    kLeftSurround = 2,
    kFrontRight = 3,
    kRightSurround = 4,
    kCentre = 5,
    kRearCentre = 6,
    kLeftCentre = 7,
    kRightCentre = 8,
    kLeftSide = 9,
    kRightSide = 10,
};

struct TKindClasses {
    long first;
    long second;
};

constexpr long kKindCount = 20;  // kinds 1 to 19

// Indexed by kind.
constexpr std::array<TKindClasses, kKindCount> kKindClasses{{
    {kNoClass, kNoClass},
    {kFrontLeft, kFrontRight},
    {kFrontLeft, kLeftSurround},
    {kFrontRight, kRightSurround},
    {kLeftSurround, kRightSurround},
    {kFrontLeft, kCentre},
    {kFrontRight, kCentre},
    {kFrontRight, kRearCentre},
    {kFrontLeft, kRearCentre},
    {kLeftSurround, kRearCentre},
    {kRightSurround, kRearCentre},
    {kLeftCentre, kCentre},
    {kRightCentre, kCentre},
    {kFrontLeft, kLeftCentre},
    {kFrontRight, kRightCentre},
    {kFrontLeft, kLeftSide},
    {kFrontRight, kRightSide},
    {kLeftSide, kLeftSurround},
    {kRightSide, kRightSurround},
    {kLeftSide, kRightSide},
}};

// The classes of a kind; {0, 0} for a kind outside 1..19.
constexpr TKindClasses ClassesOfKind(long kind) {
    return kind > 0 && kind < kKindCount ? kKindClasses[static_cast<size_t>(kind)] : TKindClasses{kNoClass, kNoClass};
}

}  // namespace surround_pairs
