#pragma once
// Level meters in a root on a recording host over a plain background, on a
// toolkit clock that the tests step by hand, read back as pixels of the
// root's screen image.

#include <chrono>
#include <cstdint>

#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/views/core/root_view.h"

namespace metertest {

constexpr GRGB kBackground(255, 230, 230, 230);

// The toolkit clock follows a run loop that moves only when told to.
struct SteppedClock {
    platform::foundation::ManualRunLoop loop;
    explicit SteppedClock(int64_t startMs = 10000) {
        loop.advance(std::chrono::milliseconds(startMs));
        GTimer::FollowRunLoop(&loop);
    }
    ~SteppedClock() { GTimer::FollowRunLoop(nullptr); }
    uint32_t Now() const { return GTimer::Get()->GetElapsedMilliseconds(); }
    // One pulse after the time has moved on.
    void Advance(int ms) {
        loop.advance(std::chrono::milliseconds(ms));
        GTimerMixin::FireAll(Now());
    }
};

inline GView::TInfo Info(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

struct Editor {
    CRecordingHost host;
    CRecordingRoot root;
    CLoggingView* background;
    Editor(long width = 260, long height = 160)
        : root(width, height),
          background(new CLoggingView(&root, 99, {0, 0, float(width), float(height)}, nullptr, "background",
                                      kBackground)) {}
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
    }
    // Root coordinates, after a full redraw.
    GRGB PixelAt(long x, long y) {
        root.RedrawAll();
        GRGB colour;
        const GRP<GImage>& screen = root.GetScreenImage();
        if (!screen || !screen->GetPixel(x, y, colour)) return GRGB();
        return colour;
    }
};

}  // namespace metertest
