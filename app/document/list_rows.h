#pragma once
// The rows of the document window's two outline lists: the region list
// (regions with their markers as children) and the track list (track rows
// with their pause and index-1 rows and the index points as children). The
// lists ask a row for its cell value by column key and hand edited values
// back by column key.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/property_list.h"

class SvDocData;
class SvRegion;
class SvRegionMarker;
class SvTrackMarker;

// A label the list shows in bold.
struct SvBoldLabel {
    std::string text;
    double fontSize = 10.0;
    friend bool operator==(const SvBoldLabel&, const SvBoldLabel&) = default;
};

// A cell value; the empty state is an empty cell.
using SvCellValue = std::variant<std::monostate, std::string, int64_t, double, bool, SvBoldLabel>;

// Row icons: images of the shared "Index%d" table, or the region's audio-file
// icon at 16 x 16 points.
inline constexpr int kSvRowIconNone = -1;
inline constexpr int kSvRowIconAudioFile = -2;
inline constexpr int kSvRowIconPause = 0;
inline constexpr int kSvRowIconIndexOneWithPause = 1;
inline constexpr int kSvRowIconIndexPoint = 2;
inline constexpr int kSvRowIconIndexOne = 3;
inline constexpr int kSvRowIconTrackStart = 4;
inline constexpr int kSvRowIconNegativePause = 5;

// Selection types of the lists.
inline constexpr int kSvRegionSelection = 1;
inline constexpr int kSvMarkerSelection = 2;

// A row keeps what finds its object again, never the object alone: the
// document rebuilds its track rows on every change and frees markers and
// regions on deletion, while a list may still hold and paint its rows. A
// row whose object is gone answers nothing and takes no value.
class SvOutlineRow {
public:
    SvOutlineRow() = default;
    explicit SvOutlineRow(SvRegion* region);
    explicit SvOutlineRow(SvRegionMarker* marker);
    explicit SvOutlineRow(SvTrackMarker* track);

    // The row's object as the document holds it now; null when it is gone.
    SvRegion* region() const;
    SvRegionMarker* marker() const;
    SvTrackMarker* trackRow() const;
    bool isEmpty() const;

    int numChildRows() const;
    SvOutlineRow dataSourceForChildRow(int index) const;
    // The flag asks for times relative to the region or track.
    SvCellValue rowObjectForKey(const std::string& key, bool asRelTime) const;
    void setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime);
    int getIcon() const;
    // What dragging the row carries; nothing for rows that cannot be dragged.
    std::optional<platform::foundation::PropertyList> pboardData() const;
    bool wantsToBeSelected1() const { return false; }
    bool rowIsSelectable() const;
    bool rowIsSelectableForSelectionType(int selectionType) const;

    friend bool operator==(const SvOutlineRow&, const SvOutlineRow&) = default;

private:
    enum class Kind { none, region, marker, track };
    Kind m_kind = Kind::none;
    // The document that finds the object again; null for an object outside
    // any document, which the row then keeps itself.
    SvDocData* m_doc = nullptr;
    // A region is found among the document's regions by its address, never
    // dereferenced before it is found there.
    SvRegion* m_region = nullptr;
    // Markers and track rows: the marker's (the track start's) unique ID; a
    // track row also its row type.
    int64_t m_markerID = 0;
    int32_t m_rowType = 0;
    SvRegionMarker* m_detachedMarker = nullptr;
    SvTrackMarker* m_detachedTrack = nullptr;
};

// The last copy-protection or pre-emphasis edit in the track list, which the
// list applies to every track when the alternate key is held on release.
struct SvTrackListLastEdit {
    static constexpr int kNone = 0;
    static constexpr int kCopyProtection = 1;
    static constexpr int kPreEmphasis = 2;
    int column = kNone;
    int value = 0;
};
SvTrackListLastEdit SvLastTrackListEdit();
void SvClearLastTrackListEdit();

// The peak shown in the region list: 20 log10(magnitude / 32768) of the
// negative stored peak, never below -96 dB.
double SvPeakDecibels(int32_t negativePeak);
