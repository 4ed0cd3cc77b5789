#pragma once
// Small rules of the document window: its title, the track count label and
// where it fits, and the limits of the divider between waves and lists.

#include <string>

// A document called "Album.sv3" is titled "Album"; other names stay whole.
std::string SvDocw_WindowTitle(const std::string& displayName);

// "1 Track", else "%d Tracks" with the count.
std::string SvDocw_NumberOfTracksText(int tracks);

// The track count label sits right-aligned 6 points from the right edge of
// the duration label's superview; it is shown only while it does not reach
// into the duration label.
double SvDocw_NumberOfTracksLeft(double superviewWidth, double labelWidth);
bool SvDocw_NumberOfTracksFits(double labelLeft, double durationRight);

// The main divider: at least the overview's height plus 165 points from the
// top, at least 110 from the bottom; a position less than 215 snaps to 45.
double SvDocwSplit_ConstrainMin(double overviewHeight);
double SvDocwSplit_ConstrainMax(double splitHeight);
double SvDocwSplit_ConstrainPosition(double proposed);
