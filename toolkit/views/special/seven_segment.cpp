#include "toolkit/views/special/seven_segment.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

GEdit7Segment::GEdit7Segment(GView* parent, const TInfo& info, long senderId, long fontId)
    : GTextControl(parent, info, senderId, fontId, false) {}

// ---- Images and positions ----

bool GEdit7Segment::SetDigitImage(unsigned char c, const char* name) {
    SetImageByName(kDigitImageBase + c, name, 0, false);
    highestDigit_ = std::max(highestDigit_, c);
    return true;
}

bool GEdit7Segment::SetDigitImageFromResource(unsigned char c, const GResFormatImagePNG* record) {
    SetImageFromResource(kDigitImageBase + c, record, 0, false);
    highestDigit_ = std::max(highestDigit_, c);
    return true;
}

bool GEdit7Segment::SetDecimalImage(unsigned char c, const char* name) {
    SetImageByName(kDecimalImageBase + c, name, 0, false);
    highestDecimal_ = std::max(highestDecimal_, c);
    return true;
}

bool GEdit7Segment::SetDecimalImageFromResource(unsigned char c, const GResFormatImagePNG* record) {
    SetImageFromResource(kDecimalImageBase + c, record, 0, false);
    highestDecimal_ = std::max(highestDecimal_, c);
    return true;
}

void GEdit7Segment::SetPointImage(const char* name, const GGeoPoint<float>& at) {
    SetImageByName(kPointImage, name, 0, false);
    SetImageOffset(kPointImage, at);
}

void GEdit7Segment::SetPointImageFromResource(const GResFormatImagePNG* record, const GGeoPoint<float>& at) {
    SetImageFromResource(kPointImage, record, 0, false);
    SetImageOffset(kPointImage, at);
}

long GEdit7Segment::AddDigitPosition(const GGeoPoint<float>& at, float sensitivity) {
    digits_.push_back({at.x, at.y, sensitivity});
    return GetDigitCount();
}

long GEdit7Segment::AddDecimalPosition(const GGeoPoint<float>& at, float sensitivity) {
    decimals_.push_back({at.x, at.y, sensitivity});
    return GetDecimalCount();
}

GEdit7Segment::GDigit GEdit7Segment::PositionAt(const std::vector<GDigit>& positions, long index) {
    if (index < 0 || index >= static_cast<long>(positions.size())) return {};
    return positions[static_cast<size_t>(index)];
}

GEdit7Segment::GDigit GEdit7Segment::GetDigitPosition(long index) const { return PositionAt(digits_, index); }
GEdit7Segment::GDigit GEdit7Segment::GetDecimalPosition(long index) const { return PositionAt(decimals_, index); }

bool GEdit7Segment::SetDragEditable(bool editable) {
    if (dragEditable_ == editable) return false;
    dragEditable_ = editable;
    return true;
}

std::string GEdit7Segment::GetDisplayText() { return GetValueText(0); }

// ---- Drawing ----

long GEdit7Segment::CharacterColumn() const { return IsEnabled() ? 0 : 1; }

bool GEdit7Segment::DrawCharacter(GPort* port, const GDigit& position, long imageId) {
    if (position.IsEmpty()) return false;
    DrawImageFrameInPort(port, {position.x, position.y}, imageId, CharacterColumn(), 0);
    return true;
}

bool GEdit7Segment::DrawDigit(GPort* port, long index, unsigned char c) {
    return DrawCharacter(port, GetDigitPosition(index), kDigitImageBase + c);
}

bool GEdit7Segment::DrawDecimal(GPort* port, long index, unsigned char c) {
    return DrawCharacter(port, GetDecimalPosition(index), kDecimalImageBase + c);
}

// Position 0 takes the character next to the point, position 1 the one
// before it; characters beyond the positions are not shown.
bool GEdit7Segment::DrawDigits(GPort* port, const std::string& text, size_t point) {
    bool metDigit = false;
    const size_t count = std::min(digits_.size(), point);
    for (size_t j = 0; j < count; ++j) {
        const auto c = static_cast<unsigned char>(text[point - 1 - j]);
        DrawDigit(port, static_cast<long>(j), c);
        metDigit |= std::isdigit(c) != 0;
    }
    return metDigit;
}

// Decimal positions beyond the text show '0'; the point stands only when a
// decimal was drawn.
void GEdit7Segment::DrawDecimals(GPort* port, const std::string& text, size_t point) {
    const size_t given = point < text.size() ? text.size() - point - 1 : 0;
    bool drewDecimal = false;
    for (size_t k = 0; k < decimals_.size(); ++k) {
        const auto c = k < given ? static_cast<unsigned char>(text[point + 1 + k]) : '0';
        drewDecimal |= DrawDecimal(port, static_cast<long>(k), c);
    }
    if (drewDecimal) DrawImageFrameInPort(port, GetImageOffset(kPointImage), kPointImage, CharacterColumn(), 0);
}

// Without a text nothing is drawn, not even the face: the display is dark.
void GEdit7Segment::Draw(GPort* port) {
    if (port == nullptr) return;
    const std::string text = GetDisplayText();
    if (text.empty()) return;
    DrawStateImage(port, GetPressedState());
    const size_t dot = text.find('.');
    const size_t point = dot == std::string::npos ? text.size() : dot;
    if (DrawDigits(port, text, point)) DrawDecimals(port, text, point);
}

// ---- Pressing and dragging a digit ----

bool GEdit7Segment::CharacterSize(long imageBase, unsigned char highest, Point& size) const {
    GRP<GImage> image = GetImage(imageBase);
    if (!image) image = GetImage(imageBase + highest);
    if (!image) return false;
    const bool tiled = image->GetTilingKind() == kTilingTiled;
    size = {static_cast<float>(tiled ? image->GetTileWidth() : image->GetWidth()),
            static_cast<float>(tiled ? image->GetTileHeight() : image->GetHeight())};
    return true;
}

long GEdit7Segment::FindPosition(const std::vector<GDigit>& positions, long imageBase, unsigned char highest,
                                 const Point& point, bool lastFirst) {
    Point size;
    if (!CharacterSize(imageBase, highest, size)) return -1;
    const long count = static_cast<long>(positions.size());
    for (long n = 0; n < count; ++n) {
        const long index = lastFirst ? count - 1 - n : n;
        const GDigit& at = positions[static_cast<size_t>(index)];
        const float dx = point.x - at.x, dy = point.y - at.y;
        if (dx < 0 || dx >= size.x || dy < 0 || dy >= size.y) continue;
        SetDragOffset({dx - size.x / 2, dy - size.y / 2});
        return index;
    }
    return -1;
}

// A decimal answers the part of its own index, so that the drag moves the
// position that was pressed.
GControl::GHotSpot GEdit7Segment::HitTestHotSpot(const Point& point) {
    if (!dragEditable_ || GTextControl::HitTestHotSpot(point).part != 1) return {0, 0};
    const long decimal = FindPosition(decimals_, kDecimalImageBase, highestDecimal_, point, true);
    if (decimal >= 0) return {kFirstDigitPart + decimal, 0};
    const long digit = FindPosition(digits_, kDigitImageBase, highestDigit_, point, false);
    if (digit >= 0) return {kFirstDigitPart + GetDecimalCount() + digit, 0};
    return {0, 0};
}

const GEdit7Segment::GDigit* GEdit7Segment::PositionForPart(long part) const {
    const long k = part - kFirstDigitPart;
    if (k >= 0 && k < GetDecimalCount()) return &decimals_[static_cast<size_t>(k)];
    const long digit = k - GetDecimalCount();
    if (digit >= 0 && digit < GetDigitCount()) return &digits_[static_cast<size_t>(digit)];
    return nullptr;
}

// The value moves by the swing times the distance from the start value to
// the farther end of the range, upwards when the swing is positive.
long GEdit7Segment::DraggedValue(float swing) const {
    const double start = GetStartValue(0), min = GetMinValue(0), max = GetMaxValue(0);
    const double far = std::fabs(max - start) < std::fabs(min - start) ? 2 * start - min : max;
    return static_cast<long>(std::floor(start + (far - start) * swing + 0.5));
}

void GEdit7Segment::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    if (hotSpot.part < kFirstDigitPart) {
        GTextControl::TrackMouse(hotSpot, inside, wasInside);
        return;
    }
    const GDigit* position = PositionForPart(hotSpot.part);
    if (position == nullptr || GetValueRange(0) <= 0) return;
    const Rect bounds = GetBounds();
    const float y = GetCurrentMousePoint().y - GetDragOffset().y;
    const float centre = (bounds.top + bounds.bottom) / 2;
    const float swing = (centre - y) * position->sensitivity / kPixelsPerSwing;
    SetValue(DraggedValue(swing), false, false, false, 0, kMouseEdit);
    // Every step of the drag is sent, without a second edit announcement.
    BroadcastValue(false, 0);
    Invalidate();
}
