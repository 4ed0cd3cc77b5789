#pragma once
// The document's undo manager and the records its undo steps keep. Records
// name regions by their index in the region array and markers by their
// unique identifier, never by object, so that they stay valid while undo and
// redo replace regions and markers with fresh copies.

#include <cstdint>
#include <optional>

#include "platform/foundation/property_list.h"
#include "platform/foundation/undo_manager.h"

class SvUndoManager : public platform::foundation::UndoManager {
public:
    using UndoManager::UndoManager;
};

// The kinds of region value change that undo knows.
enum SvRgnChangeType : int {
    kSvRgnChange_offsetToPrev = 1,
    kSvRgnChange_trimAtBegin = 2,
    kSvRgnChange_trimAtEnd = 3,
    kSvRgnChange_trimAtBeginNoShift = 4,
    kSvRgnChange_trimAtEndNoShift = 5,
    kSvRgnChange_fadeInLength = 6,
    kSvRgnChange_fadeOutLength = 7,
    kSvRgnChange_fadeInCurve = 8,
    kSvRgnChange_fadeOutCurve = 9,
    kSvRgnChange_gain = 10,
    kSvRgnChange_trimAtBeginAndOffset = 11,
};

// A region as it was, for re-creating it (deletion) or finding it (insertion).
struct SvRgnUndoRecord {
    platform::foundation::PropertyList docDict;
    int rgnIndex = 0;
};

// A region's offset before a move.
struct SvRgnMoveRecord {
    int64_t offsetToPrev = 0;
    int rgnIndex = 0;
};

// The earlier value of one region change: a frame count for types 1 to 7, a
// dictionary for 8 to 11.
struct SvRgnChangeRecord {
    int changeType = 0;
    int rgnIndex = 0;
    std::optional<int64_t> changeValue;
    std::optional<platform::foundation::PropertyList> changeDict;
    // With a fade length: whether that fade was automatic, so that undo
    // gives back the crossfade behaviour along with the length.
    std::optional<bool> autoFade;
};

// Where a marker was before a move or a pause change.
struct SvMarkerChangeRecord {
    int64_t uniqueID = 0;
    int64_t oldIndexPos = 0;
    int64_t oldPauseLen = 0;
    bool relToRgn = true;
    int rgnIndex = 0;
};

// A marker as it was, for re-creating it after a deletion.
struct SvMarkerUndoInfo {
    platform::foundation::PropertyList docDict;
    int64_t uniqueID = 0;
    int rgnIndex = 0;
};
