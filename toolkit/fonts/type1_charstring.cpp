// The charstring interpreter: Type 1 charstrings become glyph paths in glyph
// space. Hints are read and dropped; flex becomes two curves; seac puts an
// accent and its base into one path.

#include <algorithm>

#include "toolkit/fonts/type1_font.h"
#include "toolkit/fonts/type1_reader.h"

namespace {

constexpr size_t kStackSize = 50;
constexpr size_t kMaxFlexPoints = 56;
// Subroutines and accents nest no deeper than this; a charstring that calls
// itself stops here instead of exhausting the stack.
constexpr int kMaxDepth = 10;

enum Command {
    kHstem = 1, kVstem = 3, kVmoveto = 4, kRlineto = 5, kHlineto = 6, kVlineto = 7, kRrcurveto = 8,
    kClosepath = 9, kCallsubr = 10, kReturn = 11, kEscape = 12, kHsbw = 13, kEndchar = 14,
    kRmoveto = 21, kHmoveto = 22, kVhcurveto = 30, kHvcurveto = 31,
    // escaped commands, 32 + second byte
    kSeac = 32 + 6, kSbw = 32 + 7,
};

}  // namespace

bool GType1Reader::MarkGlyphs() {
    if (charStrings_.empty()) return false;
    for (int code = GFontType1::kFirstCode; code < 256; ++code)
        if (charStrings_[static_cast<size_t>(code)].present)
            font_.present_[static_cast<size_t>(code - GFontType1::kFirstCode)] = true;
    return true;
}

void GType1Reader::BuildGlyphsThrough(int code) {
    if (charStrings_.empty()) return;
    for (; nextCode_ <= std::min(code, 255); ++nextCode_) {
        Entry& entry = charStrings_[static_cast<size_t>(nextCode_)];
        if (!entry.present) continue;
        Interpret(entry, font_.glyphs_[static_cast<size_t>(nextCode_ - GFontType1::kFirstCode)], 0);
    }
}

void GType1Reader::Interpret(Entry& entry, GType1Glyph& glyph, int depth) {
    if (depth > kMaxDepth || !entry.present) return;
    if (!entry.decrypted) {
        GType1Decrypt(data_.data() + entry.offset, entry.length, kType1CharStringKey);
        entry.decrypted = true;
    }
    const uint8_t* p = data_.data() + entry.offset;
    const uint8_t* end = p + entry.length;
    p += std::min<size_t>(static_cast<size_t>(lenIV_), entry.length);
    while (p < end) {
        const int v = *p++;
        int32_t value;
        if (v >= 32 && v <= 246) {
            value = v - 139;
        } else if (v >= 247 && v <= 250) {
            if (p >= end) return;
            value = (v - 247) * 256 + *p++ + 108;
        } else if (v >= 251 && v <= 254) {
            if (p >= end) return;
            value = -(v - 251) * 256 - *p++ - 108;
        } else if (v == 255) {
            if (end - p < 4) return;
            value = static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                         uint32_t(p[3]));
            p += 4;
        } else {
            int op = v;
            if (v == kEscape) {
                if (p >= end) return;
                op = 32 + *p++;
            }
            if (op == kReturn) {
                stack_.clear();
                return;
            }
            Command(op, glyph, depth);
            stack_.clear();
            continue;
        }
        if (stack_.size() < kStackSize) stack_.push_back(value);
        else stack_.back() = value;
    }
}

void GType1Reader::MoveBy(float dx, float dy, GType1Glyph& glyph) {
    x_ += dx;
    y_ -= dy;
    if (flexOpen_ && flexPoints_.size() < kMaxFlexPoints) flexPoints_.emplace_back(dx, dy);
    if (!open_) {
        glyph.AddMoveTo({x_, y_});
        startX_ = x_;
        startY_ = y_;
        open_ = true;
    }
}

void GType1Reader::SetWidth(float sbx, float sby, float wx, GType1Glyph& glyph) {
    if (inAccent_) return;
    x_ = boxLeft_ + sbx;
    y_ = boxTop_ - sby;
    if (widthSet_) return;
    glyph.leftEdge = std::min(boxLeft_ + sbx, boxLeft_);
    glyph.advanceEnd = boxLeft_ + wx;
    widthSet_ = true;
}

void GType1Reader::Command(int op, GType1Glyph& glyph, int depth) {
    const size_t n = stack_.size();
    auto arg = [this](size_t i) { return static_cast<float>(stack_[i]); };
    auto line = [&](float dx, float dy) {
        x_ += dx;
        y_ -= dy;
        glyph.AddLineTo({x_, y_});
    };
    auto curve = [&](float dx1, float dy1, float dx2, float dy2, float dx3, float dy3) {
        const GGeoPoint<float> c1(x_ + dx1, y_ - dy1);
        const GGeoPoint<float> c2(c1.x + dx2, c1.y - dy2);
        const GGeoPoint<float> e(c2.x + dx3, c2.y - dy3);
        glyph.AddCurveTo(c1, c2, e);
        x_ = e.x;
        y_ = e.y;
    };
    switch (op) {
        case kRmoveto: if (n == 2) MoveBy(arg(0), arg(1), glyph); break;
        case kHmoveto: if (n == 1) MoveBy(arg(0), 0, glyph); break;
        case kVmoveto: if (n == 1) MoveBy(0, arg(0), glyph); break;
        case kRlineto: if (n == 2) line(arg(0), arg(1)); break;
        case kHlineto: if (n == 1) line(arg(0), 0); break;
        case kVlineto: if (n == 1) line(0, arg(0)); break;
        case kRrcurveto: if (n == 6) curve(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)); break;
        case kVhcurveto: if (n == 4) curve(0, arg(0), arg(1), arg(2), arg(3), 0); break;
        case kHvcurveto: if (n == 4) curve(arg(0), 0, arg(1), arg(2), 0, arg(3)); break;
        case kClosepath:
            glyph.ClosePath();
            open_ = false;
            break;
        case kCallsubr: CallSubr(glyph, depth); break;
        case kHsbw: if (n == 2) SetWidth(arg(0), 0, arg(1), glyph); break;
        case kSbw: if (n == 4) SetWidth(arg(0), arg(1), arg(2), glyph); break;
        case kSeac: if (n == 5) Accent(glyph, depth); break;
        case kEndchar:
            if (!inAccent_) {
                x_ = boxLeft_;
                y_ = boxTop_;
                widthSet_ = false;
            }
            if (open_) glyph.AddLineTo({startX_, startY_});
            glyph.ClosePath();
            open_ = false;
            break;
        default: break;  // hints and everything this toolkit does not draw
    }
}

void GType1Reader::CallSubr(GType1Glyph& glyph, int depth) {
    const size_t n = stack_.size();
    if (!(n == 1 || (n == 4 && flexOpen_))) return;
    const int32_t index = stack_.back();
    if (flex_) {
        if (index == 1) {
            flexX_ = x_;
            flexY_ = y_;
            flexPoints_.clear();
            flexOpen_ = true;
        } else if (index == 0 && flexOpen_) {
            flexPoints_.resize(std::max<size_t>(flexPoints_.size(), 7));
            float px = flexX_ + flexPoints_[0].first, py = flexY_ - flexPoints_[0].second;
            GGeoPoint<float> points[6];
            for (int i = 1; i <= 6; ++i) {
                px += flexPoints_[static_cast<size_t>(i)].first;
                py -= flexPoints_[static_cast<size_t>(i)].second;
                points[i - 1] = {px, py};
            }
            glyph.AddCurveTo(points[0], points[1], points[2]);
            glyph.AddCurveTo(points[3], points[4], points[5]);
            x_ = px;
            y_ = py;
            flexOpen_ = false;
        }
    }
    stack_.clear();
    if (index >= 0 && static_cast<size_t>(index) < subrs_.size()) {
        Interpret(subrs_[static_cast<size_t>(index)], glyph, depth + 1);
    }
}

void GType1Reader::Accent(GType1Glyph& glyph, int depth) {
    const float adx = static_cast<float>(stack_[1]), ady = static_cast<float>(stack_[2]);
    const int32_t base = names_.CodeForStandard(stack_[3]);
    const int32_t accent = names_.CodeForStandard(stack_[4]);
    stack_.clear();
    if (charStrings_.empty()) return;
    x_ += adx;
    y_ -= ady;
    const bool wasInAccent = inAccent_;
    inAccent_ = true;
    Interpret(charStrings_[static_cast<size_t>(accent)], glyph, depth + 1);
    inAccent_ = wasInAccent;
    if (base != 0) Interpret(charStrings_[static_cast<size_t>(base)], glyph, depth + 1);
}
