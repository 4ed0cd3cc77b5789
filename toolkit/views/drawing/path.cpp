#include "toolkit/views/drawing/path.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "toolkit/foundation/exceptions.h"

namespace {

uint32_t FloatWord(float value) { return std::bit_cast<uint32_t>(value); }
float WordFloat(uint32_t word) { return std::bit_cast<float>(word); }

// The points an element holds; an arc-to's are its radii and its end point.
int32_t PointCount(int32_t code) {
    switch (code) {
    case GPath::kMoveTo:
    case GPath::kLineTo: return 1;
    case GPath::kQuadTo:
    case GPath::kArcTo: return 2;
    case GPath::kCurveTo: return 3;
    default: return 0;
    }
}

}  // namespace

// ---- Life ----

GPath::GPath() = default;

GPath::GPath(const GGeoRect<float>& rect) { SetRoundRect(rect, 0, 0); }

GPath::GPath(const GPath& other) : GDrawable(other) { AppendWords(other.words_.get(), other.count_); }

GPath& GPath::operator=(const GPath& other) {
    if (this == &other) return *this;
    GDrawable::operator=(other);
    Clear();
    AppendWords(other.words_.get(), other.count_);
    return *this;
}

GPath::~GPath() = default;

void GPath::Clear() {
    words_.reset();
    count_ = capacity_ = 0;
    MarkBoundsDirty();
}

// ---- Element format ----

int32_t GPath::GetElementCount() const {
    int32_t elements = 0;
    for (int32_t position = 0; position < count_; position = NextElement(position)) ++elements;
    return elements;
}

GPath::Element GPath::MakeElement(ElementCode code, std::initializer_list<Point> points) {
    Element element;
    element.words[element.size++] = static_cast<uint32_t>(code);
    for (const Point& point : points) {
        element.words[element.size++] = FloatWord(point.x);
        element.words[element.size++] = FloatWord(point.y);
    }
    return element;
}

GPath::Element GPath::MakeArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) {
    Element element = MakeElement(kArcTo, {radii, end});
    element.words[element.size++] = FloatWord(angle);
    element.words[element.size++] = static_cast<uint32_t>(flag1);
    element.words[element.size++] = static_cast<uint32_t>(flag2);
    return element;
}

GPath::Point GPath::PointAt(int32_t position) const {
    return {WordFloat(words_[position]), WordFloat(words_[position + 1])};
}

void GPath::StorePoint(int32_t position, const Point& point) {
    words_[position] = FloatWord(point.x);
    words_[position + 1] = FloatWord(point.y);
}

// ---- Storage ----

// Grows by whole steps so that a path built element by element reallocates
// once every 256 words. A failed allocation leaves the old array in place.
void GPath::Reserve(int64_t moreWords) {
    const int64_t needed = count_ + moreWords;
    if (needed <= capacity_) return;
    const int64_t steps = (needed - capacity_ + kGrowthWords - 1) / kGrowthWords;
    const int64_t grown = capacity_ + steps * kGrowthWords;
    if (grown > std::numeric_limits<int32_t>::max()) throw GSysMemoryException();
    std::unique_ptr<uint32_t[]> words(GCheckAlloc(new (std::nothrow) uint32_t[size_t(grown)]));
    if (count_ > 0) std::memcpy(words.get(), words_.get(), size_t(count_) * sizeof(uint32_t));
    words_ = std::move(words);
    capacity_ = int32_t(grown);
}

void GPath::AppendWords(const uint32_t* words, int32_t count) {
    if (count <= 0) return;
    Reserve(count);
    std::memcpy(words_.get() + count_, words, size_t(count) * sizeof(uint32_t));
    count_ += count;
    MarkBoundsDirty();
}

void GPath::Append(const Element& element) { AppendWords(element.words, element.size); }

void GPath::AddMoveTo(const Point& point) { Append(MakeElement(kMoveTo, {point})); }
void GPath::AddLineTo(const Point& point) { Append(MakeElement(kLineTo, {point})); }
void GPath::AddQuadTo(const Point& control, const Point& end) { Append(MakeElement(kQuadTo, {control, end})); }
void GPath::AddCurveTo(const Point& control1, const Point& control2, const Point& end) {
    Append(MakeElement(kCurveTo, {control1, control2, end}));
}
void GPath::AddArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) {
    Append(MakeArcTo(radii, end, angle, flag1, flag2));
}
void GPath::ClosePath() { Append(MakeElement(kClose, {})); }
void GPath::AddPath(const GPath& other) {
    // Appending a path to itself copies the words first: growing frees them.
    if (&other == this) {
        const GPath copy(other);
        AppendWords(copy.words_.get(), copy.count_);
        return;
    }
    AppendWords(other.words_.get(), other.count_);
}

// ---- Editing ----

int32_t GPath::PositionOf(int32_t index) const {
    if (index < 0) return kNoPosition;
    int32_t position = 0;
    for (; position < count_ && index > 0; --index) position = NextElement(position);
    return position < count_ ? position : kNoPosition;
}

// Moves the words from one position to the end so that they start at another.
void GPath::MoveTail(int32_t from, int32_t to) {
    if (from >= count_) return;
    std::memmove(words_.get() + to, words_.get() + from, size_t(count_ - from) * sizeof(uint32_t));
}

int32_t GPath::Insert(int32_t index, const Element& element) {
    int32_t position = PositionOf(index);
    if (position == kNoPosition) position = count_;
    Reserve(element.size);
    MoveTail(position, position + element.size);
    std::memcpy(words_.get() + position, element.words, size_t(element.size) * sizeof(uint32_t));
    count_ += element.size;
    MarkBoundsDirty();
    return position;
}

int32_t GPath::Replace(int32_t index, const Element& element) {
    const int32_t position = PositionOf(index);
    if (position == kNoPosition) return kNoPosition;
    const int32_t growth = element.size - (NextElement(position) - position);
    if (growth > 0) Reserve(growth);
    MoveTail(NextElement(position), position + element.size);
    std::memcpy(words_.get() + position, element.words, size_t(element.size) * sizeof(uint32_t));
    count_ += growth;
    MarkBoundsDirty();
    return position;
}

int32_t GPath::RemoveElement(int32_t index) {
    const int32_t position = PositionOf(index);
    if (position == kNoPosition) return 0;
    const int32_t removed = NextElement(position) - position;
    MoveTail(position + removed, position);
    count_ -= removed;
    MarkBoundsDirty();
    return removed;
}

int32_t GPath::InsertMoveTo(int32_t index, const Point& point) { return Insert(index, MakeElement(kMoveTo, {point})); }
int32_t GPath::InsertLineTo(int32_t index, const Point& point) { return Insert(index, MakeElement(kLineTo, {point})); }
int32_t GPath::InsertQuadTo(int32_t index, const Point& control, const Point& end) {
    return Insert(index, MakeElement(kQuadTo, {control, end}));
}
int32_t GPath::InsertCurveTo(int32_t index, const Point& control1, const Point& control2, const Point& end) {
    return Insert(index, MakeElement(kCurveTo, {control1, control2, end}));
}
int32_t GPath::InsertArcTo(int32_t index, const Point& radii, const Point& end, float angle, int32_t flag1,
                           int32_t flag2) {
    return Insert(index, MakeArcTo(radii, end, angle, flag1, flag2));
}
int32_t GPath::InsertClosePath(int32_t index) { return Insert(index, MakeElement(kClose, {})); }

int32_t GPath::ReplaceWithMoveTo(int32_t index, const Point& point) {
    return Replace(index, MakeElement(kMoveTo, {point}));
}
int32_t GPath::ReplaceWithLineTo(int32_t index, const Point& point) {
    return Replace(index, MakeElement(kLineTo, {point}));
}
int32_t GPath::ReplaceWithQuadTo(int32_t index, const Point& control, const Point& end) {
    return Replace(index, MakeElement(kQuadTo, {control, end}));
}
int32_t GPath::ReplaceWithCurveTo(int32_t index, const Point& control1, const Point& control2, const Point& end) {
    return Replace(index, MakeElement(kCurveTo, {control1, control2, end}));
}
int32_t GPath::ReplaceWithArcTo(int32_t index, const Point& radii, const Point& end, float angle, int32_t flag1,
                                int32_t flag2) {
    return Replace(index, MakeArcTo(radii, end, angle, flag1, flag2));
}
int32_t GPath::ReplaceWithClosePath(int32_t index) { return Replace(index, MakeElement(kClose, {})); }

// ---- Geometry ----

// An arc-to's radii pair moves and widens the box like a point.
template <typename Action>
void GPath::ForEachPoint(Action&& action) const {
    for (int32_t position = 0; position < count_; position = NextElement(position)) {
        const int32_t points = PointCount(static_cast<int32_t>(words_[position]));
        for (int32_t i = 0; i < points; ++i) action(position + 1 + 2 * i);
    }
}

GBoundRectF GPath::PointBounds() const {
    GBoundRectF bounds;
    ForEachPoint([&](int32_t position) { bounds |= PointAt(position); });
    return bounds;
}

void GPath::ComputeBounds() {
    const GBoundRectF bounds = PointBounds();
    SetLocalBounds(GGeoRect<float>(bounds.left, bounds.top, bounds.right, bounds.bottom));
}

void GPath::DoSetPosition(const Point& point) {
    const GBoundRectF bounds = PointBounds();
    const Point offset(point.x - bounds.left, point.y - bounds.top);
    ForEachPoint([&](int32_t position) {
        const Point at = PointAt(position);
        StorePoint(position, {at.x + offset.x, at.y + offset.y});
    });
    MarkBoundsDirty();
}

// ---- Visiting ----

// The visitor works on copies that are stored back, so that it never holds
// a float pointer into the word array.
bool GPath::VisitElement(Visitor& visitor, int32_t position) {
    const int32_t code = static_cast<int32_t>(words_[position]);
    if (code == kEmptyElement) return true;
    if (code == kClose) {
        visitor.Close();
        return true;
    }
    const int32_t pointCount = PointCount(code);
    if (pointCount == 0) return false;
    Point points[3];
    for (int32_t i = 0; i < pointCount; ++i) points[i] = PointAt(position + 1 + 2 * i);
    float angle = 0;
    int32_t flag1 = 0, flag2 = 0;
    switch (code) {
    case kMoveTo: visitor.MoveTo(points[0]); break;
    case kLineTo: visitor.LineTo(points[0]); break;
    case kQuadTo: visitor.QuadTo(points[0], points[1]); break;
    case kCurveTo: visitor.CubicTo(points[0], points[1], points[2]); break;
    default:
        angle = WordFloat(words_[position + 5]);
        flag1 = static_cast<int32_t>(words_[position + 6]);
        flag2 = static_cast<int32_t>(words_[position + 7]);
        visitor.ArcTo(points[0], points[1], angle, flag1, flag2);
        break;
    }
    // A visitor that edited the path through the path leaves nothing to store back into.
    const bool stillThere = position + ElementSize(code) <= count_ && static_cast<int32_t>(words_[position]) == code;
    if (stillThere) {
        for (int32_t i = 0; i < pointCount; ++i) StorePoint(position + 1 + 2 * i, points[i]);
        if (code == kArcTo) {
            words_[position + 5] = FloatWord(angle);
            words_[position + 6] = static_cast<uint32_t>(flag1);
            words_[position + 7] = static_cast<uint32_t>(flag2);
        }
    }
    if (code == kArcTo) visitor.Close();
    return true;
}

bool GPath::Visit(Visitor* visitor) {
    if (!visitor) return false;
    MarkBoundsDirty();
    visitor->Begin();
    // A visitor that shortened the path through the path ends the walk.
    for (int32_t position = 0; position >= 0 && position < count_; position = NextElement(position))
        if (!VisitElement(*visitor, position)) return false;
    return visitor->End();
}
