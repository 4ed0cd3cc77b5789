#include "toolkit/views/drawing/grid.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/images/colour_constants.h"

namespace {

// The first 16 bytes of a text, shortened further rather than ending inside
// a UTF-8 sequence.
std::string CutLabelText(const std::string& text) {
    if (text.size() <= GGrid::kMaxLabelLength) return text;
    size_t end = GGrid::kMaxLabelLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string ValueText(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

bool IsYLabelKind(int32_t kind) {
    return kind == GGrid::kLabelsLeft || kind == GGrid::kLabelsDownMiddle || kind == GGrid::kLabelsRight;
}

template <typename T>
void SetEntry(std::vector<T>& entries, size_t index, const T& value) {
    if (index < entries.size()) entries[index] = value;
}

}  // namespace

GGrid::GGrid()
    : colours_(4, GRGB(0, 0, 0, 0)),
      sizes_{11, 9, 11},
      offsets_{GGeoPoint<float>(10, 10), GGeoPoint<float>(10, 10)},
      options_{0, 0} {}

GGrid::GGrid(const GGeoRect<float>& rect) : GGrid() {
    frameRect_ = rect;
    plotRect_ = rect;
}

GGrid::~GGrid() = default;

// ---- Settings ----

void GGrid::SetColor(size_t index, const GRGB& colour) { SetEntry(colours_, index, colour); }

void GGrid::SetColorNamed(size_t index, int32_t namedColour) { SetColor(index, GetNamedColour(namedColour)); }

void GGrid::SetFontSize(size_t index, float size) { SetEntry(sizes_, index, size); }

void GGrid::SetLabelOffset(size_t index, const GGeoPoint<float>& offset) { SetEntry(offsets_, index, offset); }

void GGrid::SetOption(size_t index, unsigned long option) { SetEntry(options_, index, option); }

// ---- Lines ----

void GGrid::SetLineType(int32_t kind, const GRGB& colour, float width) { lineTypes_[{kind}] = {colour, width}; }

void GGrid::SetLineTypeNamed(int32_t kind, int32_t namedColour, float width) {
    SetLineType(kind, GetNamedColour(namedColour), width);
}

void GGrid::AddVerticalLine(int32_t kind, float fraction) { verticalLines_.push_back({{kind}, fraction}); }

void GGrid::AddHorizontalLine(int32_t kind, float fraction) { horizontalLines_.push_back({{kind}, fraction}); }

void GGrid::AddHorizontalLineFromBottom(int32_t kind, float fraction) { AddHorizontalLine(kind, 1 - fraction); }

void GGrid::ClearLines() {
    ClearVerticalLines();
    ClearHorizontalLines();
}

// ---- Label types and labels ----

bool GGrid::SetLabelType(int32_t kind, const GRGB& colour, const std::string& caption, int32_t placement,
                         float minWidth, float maxWidth) {
    if (!IsLabelKind(kind)) return false;
    labelTypes_[{kind}] = {kShown, colour, minWidth, maxWidth, caption, placement};
    return true;
}

bool GGrid::SetLabelTypeNamed(int32_t kind, int32_t namedColour, const std::string& caption, int32_t placement) {
    return SetLabelType(kind, GetNamedColour(namedColour), caption, placement, -1, -1);
}

void GGrid::SetLabelTypeColour(int32_t kind, const GRGB& colour) {
    const auto found = labelTypes_.find({kind});
    if (found != labelTypes_.end()) found->second.colour = colour;
}

void GGrid::ShowLabelType(int32_t kind, bool shown) {
    const auto found = labelTypes_.find({kind});
    if (found != labelTypes_.end()) found->second.state = shown ? kShown : kHidden;
}

const GGrid::TLabelType* GGrid::FindLabelType(int32_t kind) const {
    const auto found = labelTypes_.find({kind});
    return found == labelTypes_.end() ? nullptr : &found->second;
}

bool GGrid::IsLabelTypeShown(int32_t kind) const {
    const TLabelType* type = FindLabelType(kind);
    return type && type->state == kShown;
}

bool GGrid::AddLabel(int32_t kind, float fraction, const std::string& text) {
    if (!IsLabelKind(kind)) return false;
    labels_.push_back({{kind}, fraction, CutLabelText(text)});
    return true;
}

bool GGrid::AddLabel(int32_t kind, float fraction, long value) { return AddLabel(kind, fraction, ValueText(value)); }

bool GGrid::AddLabelFromBottom(int32_t kind, float fraction, const std::string& text) {
    return AddLabel(kind, 1 - fraction, text);
}

bool GGrid::AddLabelFromBottom(int32_t kind, float fraction, long value) {
    return AddLabel(kind, 1 - fraction, ValueText(value));
}

void GGrid::RemoveYLabels() {
    std::erase_if(labels_, [](const TLabel& label) { return IsYLabelKind(label.kind.kind); });
}

void GGrid::RemoveXLabels() {
    std::erase_if(labels_, [](const TLabel& label) { return !IsYLabelKind(label.kind.kind); });
}

void GGrid::RemoveLabelsOfKind(int32_t kind) {
    std::erase_if(labels_, [kind](const TLabel& label) { return label.kind.kind == kind; });
}

int32_t GGrid::GetUsedLabelKinds() const {
    int32_t kinds = 0;
    for (const TLabel& label : labels_) {
        const TLabelType* type = FindLabelType(label.kind.kind);
        if (type && (type->state & 1) != 0) kinds |= label.kind.kind;
    }
    return kinds;
}

bool GGrid::HasLabelsOfKind(int32_t kind) const {
    if (!IsLabelTypeShown(kind)) return false;
    return std::any_of(labels_.begin(), labels_.end(), [kind](const TLabel& label) { return label.kind.kind == kind; });
}
