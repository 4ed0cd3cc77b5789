#pragma once
// The pictures of the region and track lists' outline column: the shared
// table of index pictures (pause, index 1 with and without a pause, index
// point, track start, other marker) and the region's audio-file picture.
// Every picture is drawn in code the first time it is asked for and kept
// for the life of the program (main thread only).

#include <memory>

#include "platform/appkit/window.h"

// Every row picture is this many points on each side.
inline constexpr int kSvRowIconSize = 16;

// The picture at `index` of the index table (the kSvRowIcon... numbers 0 to
// 5 of the document's rows); null outside the table.
std::shared_ptr<const platform::appkit::Image> SvOutlineRow_IconAtIndex(int index);
// A document page with a waveform on it.
std::shared_ptr<const platform::appkit::Image> SvOutlineRow_AudioFileIcon();
// The picture of a row's icon number (kSvRowIconAudioFile or an index of
// the table); null for kSvRowIconNone and unknown numbers.
std::shared_ptr<const platform::appkit::Image> SvOutlineRow_IconImage(int icon);
