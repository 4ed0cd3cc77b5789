#include "toolkit/graph-layer/core/clip_line.h"

namespace {

enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

struct Box {
    float left, top, right, bottom;
};

int OutCode(const Box& b, const GGeoPoint<float>& p) {
    int code = 0;
    if (p.x < b.left) code |= kLeft;
    else if (p.x > b.right) code |= kRight;
    if (p.y < b.top) code |= kTop;
    else if (p.y > b.bottom) code |= kBottom;
    return code;
}

// Moves the outside end onto the edge its code names first.
GGeoPoint<float> OntoEdge(const Box& b, int code, const GGeoPoint<float>& a, const GGeoPoint<float>& c) {
    const float dx = c.x - a.x, dy = c.y - a.y;
    if (code & kTop) return {a.x + dx * (b.top - a.y) / dy, b.top};
    if (code & kBottom) return {a.x + dx * (b.bottom - a.y) / dy, b.bottom};
    if (code & kRight) return {b.right, a.y + dy * (b.right - a.x) / dx};
    return {b.left, a.y + dy * (b.left - a.x) / dx};
}

}  // namespace

bool ClipLineToRect(const GGeoRect<float>& rect, GGeoPoint<float>& p1, GGeoPoint<float>& p2) {
    if (rect.right - rect.left == 0 || rect.bottom - rect.top == 0) return false;
    const Box b{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    GGeoPoint<float> a = p1, c = p2;
    int codeA = OutCode(b, a), codeC = OutCode(b, c);
    // Each pass moves one end onto an edge; four edges bound the passes.
    for (int pass = 0; pass < 8; ++pass) {
        if ((codeA | codeC) == 0) {
            p1 = a;
            p2 = c;
            return true;
        }
        if (codeA & codeC) return false;
        if (codeA) {
            a = OntoEdge(b, codeA, a, c);
            codeA = OutCode(b, a);
        } else {
            c = OntoEdge(b, codeC, c, a);
            codeC = OutCode(b, c);
        }
    }
    return false;
}
