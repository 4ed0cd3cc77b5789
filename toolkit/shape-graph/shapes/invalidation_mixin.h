#pragma once
// A queue of dirty rectangles for views whose drawing is expensive: the
// view queues what needs redrawing, queued rectangles merge with a new one
// into their bounding box as the threshold allows, only the front of the
// queue is invalidated, and after each redraw the view moves on to the
// next one.
//
// Two rectangles q and r merge when threshold > (area(q) + area(r)) /
// area(q | r). That ratio never exceeds 2, so a threshold above 2 keeps a
// single rectangle, the bounding box of everything not yet redrawn, and a
// threshold of 0 never merges. Main thread only.

#include <vector>

#include "toolkit/drawing/geometry.h"

class GInvalidationMixin {
public:
    using Rect = GGeoRect<float>;

    explicit GInvalidationMixin(float threshold) : threshold_(threshold) {}
    virtual ~GInvalidationMixin() = default;

    // Queues the rectangle and invalidates the front of the queue. False,
    // and nothing invalidated, when the rectangle has no area or lies
    // within one already queued.
    virtual bool Invalidate(const Rect& rect);
    // Drops the front rectangle (just redrawn) and invalidates the next.
    virtual void InvalidateNext();
    // Queues the rectangle at the back, merged with the queued rectangles
    // that the threshold allows; false when it has no area or lies within
    // one already queued.
    virtual bool AddRect(const Rect& rect);
    // The empty rectangle when the queue is empty.
    virtual Rect GetFront() const;
    // False when the queue is empty.
    virtual bool PopFront();
    // The view marks the rectangle for redraw.
    virtual void InvalidateRect(const Rect& rect) = 0;

    const std::vector<Rect>& GetQueue() const { return queue_; }
    float GetThreshold() const { return threshold_; }

private:
    std::vector<Rect> queue_;
    float threshold_;
};
