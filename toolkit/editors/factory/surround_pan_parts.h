#pragma once
// What every editor's circular panner is built from: the control
// with its field's value space, the source values with their models, the
// centre and spread thumbs, the guide and arc styles, and one button per
// loudspeaker found in a table of known directions. Editors differ only in
// sizes, pictures, colours and their tables of speaker places.

#include <span>
#include <string>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/values/value_model.h"

namespace surround_pan {

// Flags of every panner value: it reads from and writes to the control.
constexpr unsigned long kBoundValue = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

// The control, registered under the id, named, size x size pixels at
// (x, y) in the factory's parent, with its field's value space: the
// top-left pixel at (-origin, origin), one unit per pixel, y upwards.
ZUZCtSurroundPan* MakePanner(GFXCreate& factory, long id, const std::string& name, float size, double origin,
                             float x, float y);

// The source's distance and direction and the two spread directions, each
// spread relative to the direction.
struct TSourceValues {
    GRP<ZUZValue> radius, angle, spreadL, spreadR;
};
// The distance runs from 0 to largestRadius in radiusSpan steps, the
// direction from 270 down to -90, the spreads unbounded.
TSourceValues MakeSourceValues(ZUZCtSurroundPan& pan, const GRP<ZUZVmRational>& plain, double radiusSpan,
                               double largestRadius);

struct TThumbLook {
    const char* centreImage;
    const char* leftImage;
    const char* rightImage;
    GGeoPoint<float> centreOffset;
    GGeoPoint<float> spreadOffset;
    float catchRadius;
    float spreadTolerance;
};
// The centre thumb, showing the spread when spreadThumbs; the two spread
// thumbs only then.
void MakeThumbs(ZUZCtSurroundPan& pan, const TSourceValues& values, const TThumbLook& look, bool spreadThumbs);

// Style 0 is the guide; styles 1 to 6 the diversity arcs in pairs.
struct TArcLook {
    float width;
    GRGB colours[6];
    double radiusR, radiusL;
};
void DressPanner(ZUZCtSurroundPan& pan, float guideWidth, const TArcLook* arcs);

// A direction the panner has a button for: its picture, the button's
// child id (which is also the frame its picture stands for) and where the
// button sits, in pixels.
struct TSpeakerRecord {
    float angle;
    const char* image;
    long childId;
    ZUZPxPoint position;
};
using TSpeakerName = std::string (*)(const TSpeakerRecord& record, size_t recordIndex);
// The speakers' switches: where their bits start and their value flags.
struct TSpeakerSwitches {
    unsigned long startBits;
    unsigned long flags;
};

// One button per speaker of the caller's list, on bit i of value 8 for
// speaker i, at the first record of exactly its direction whose child id
// is still free. `shift` is taken from the records' positions to reach the
// control's own pixels. Throws "conditional error" without an active
// coordinate system. Returns how many buttons were made.
long AddSpeakerButtons(ZUZCtSurroundPan& pan, std::span<const TSpeakerRecord> records, const float* angles,
                       long count, ZUZPxPoint shift, TSpeakerName name, TSpeakerSwitches switches);

}  // namespace surround_pan
