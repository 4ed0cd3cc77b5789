// The feedback marker's time: the used taps ordered by time, entry n of
// them by the "Feedback Tap" control value, the marker's own time when
// there is no such entry, and never a write back to the menu.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/relative_multi_tap.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr long kFeedbackTap = 213;
constexpr double kOwnTime = 777;

struct Taps {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRelativMultiTapDelay> model = ZUZVmRelativMultiTapDelay::Create(control.Get(), 1.0);
    GRP<ZUZVaRational> marker;
    std::vector<GRP<ZUZVaRational>> taps;
    std::vector<BoxObject*> shapes;

    Taps() {
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 100}, {1, 1}, {}));
        // The menu: entries -3 .. 25, so that negative entries can be asked.
        AddControlValue(*control, kFeedbackTap, -3, 25);
        marker = ZUZVaRational::Create("", kOwnTime, kFeedbackTap, kReadWrite,
                                       GRP<ZUZVmRational>(model.Get()), 10000, 0, 10000, false, -1);
    }
    // Tap `index` at a time, in use or not.
    void Add(long index, double ms, bool used) {
        const GRP<ZUZVaRational> time =
            ZUZVaRational::Create("", ms, -1, 0, GRP<ZUZVmRational>(), 10000, 0, 10000, false, -1);
        auto* shape = new BoxObject("tap", root.Get(), 2, index, {0, 1, 1, 0});
        shape->usable = used;
        shape->SetValueHandler(0, ZUZVhPosition::Create(GRP<ZUZValue>(time.Get())));
        model->AddRefValue(index, GRP<ZUZValue>(time.Get()));
        taps.push_back(time);
        shapes.push_back(shape);
    }
    double MarkerAt(long entry) {
        control->SetValue(entry, false, false, false, kFeedbackTap, 1);
        return model->GetValue(marker.Get());
    }
};

TEST(ShapeGraphFeedbackTapModel, EntryOfTheUsedTapsByTime) {
    Taps f;
    EXPECT_EQ(f.MarkerAt(0), kOwnTime) << "no tap in use";
    // Tap 0 at 900, tap 1 at 300 (not used), tap 2 at 500, tap 3 at 500,
    // tap 4 at 100: in use by time 100 (4), 500 (2), 500 (3), 900 (0).
    f.Add(0, 900, true);
    f.Add(1, 300, false);
    f.Add(2, 500, true);
    f.Add(3, 500, true);
    f.Add(4, 100, true);
    struct Case {
        long entry;
        double time;
    };
    for (const Case& c : {Case{-3, 100}, Case{0, 100}, Case{1, 500}, Case{2, 500}, Case{3, 900}, Case{4, kOwnTime},
                          Case{25, kOwnTime}})
        EXPECT_EQ(f.MarkerAt(c.entry), c.time) << c.entry;

    // A tap that goes out of use leaves the list: 100, 500, 900.
    f.shapes[2]->usable = false;
    EXPECT_EQ(f.MarkerAt(2), 900);
    EXPECT_EQ(f.MarkerAt(3), kOwnTime);
    // The model never moves the menu.
    EXPECT_EQ(f.model->GetNormValue(f.marker.Get()), 0.0f);
}

}  // namespace
