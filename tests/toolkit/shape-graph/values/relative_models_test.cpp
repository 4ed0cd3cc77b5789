// Relative models: a chain stores each value's distance from the one
// before, and the select model stores which reference value is taken.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/relative_models.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

// a (id 0) has a linear model of its own; b (id 1) and c (id 2) follow it
// through a chain with offset 5 and scale 1, each with span 20.
struct Chain {
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVmRelativ> chain = ZUZVmRelativ::Create(control.Get(), 5, 1);
    GRP<ZUZVaRational> a, b, c;
    Chain() {
        AddControlValue(*control, 10, 0, 100);
        AddControlValue(*control, 11, 0, 100);
        AddControlValue(*control, 12, 0, 100);
        a = ZUZVaRational::Create("", 10, 10, kReadWrite, linear, 100, 0, 100, false, -1);
        b = ZUZVaRational::Create("", 0, 11, kReadWrite, GRP<ZUZVmRational>(chain.Get()), 20, -1000, 1000, false, -1);
        c = ZUZVaRational::Create("", 0, 12, kReadWrite, GRP<ZUZVmRational>(chain.Get()), 20, -1000, 1000, false, -1);
        chain->AddRefValue(0, GRP<ZUZValue>(a.Get()));
        chain->AddRefValue(1, GRP<ZUZValue>(b.Get()));
        chain->AddRefValue(2, GRP<ZUZValue>(c.Get()));
        a->WriteToControl(false, true);
    }
};

TEST(ShapeGraphRelativeModels, ChainReadsAndWritesDistances) {
    Chain f;
    f.control->SetValue(50, false, false, false, 11, 1);
    EXPECT_DOUBLE_EQ(f.chain->GetValue(f.b.Get()), 10 + 5 + 20 * 0.5);
    f.b->ReadFromControl();
    EXPECT_DOUBLE_EQ(f.b->GetValue(), 25);

    f.b->SetValue(30, false, false, false);
    EXPECT_FLOAT_EQ(f.chain->GetNormValue(f.b.Get()), (30.0f - 15.0f) / 20.0f);
    EXPECT_EQ(f.control->GetValue(11), 75);
}

TEST(ShapeGraphRelativeModels, AChangeRunsDownTheChain) {
    Chain f;
    f.control->SetValue(50, false, false, false, 11, 1);
    f.control->SetValue(25, false, false, false, 12, 1);
    f.b->ReadFromControl();
    f.c->ReadFromControl();
    ASSERT_DOUBLE_EQ(f.b->GetValue(), 25);
    ASSERT_DOUBLE_EQ(f.c->GetValue(), 25 + 5 + 20 * 0.25);
    f.a->SetValue(20, false, false, false);
    EXPECT_DOUBLE_EQ(f.b->GetValue(), 35);
    EXPECT_DOUBLE_EQ(f.c->GetValue(), 45);
}

TEST(ShapeGraphRelativeModels, TheFirstOfAChainCannotMoveThroughIt) {
    GRP<ValueControl> control(new ValueControl);
    AddControlValue(*control, 1, 0, 100);
    control->SetValue(40, false, false, false, 1, 1);
    const GRP<ZUZVmRelativ> chain = ZUZVmRelativ::Create(control.Get(), 0, 1);
    const GRP<ZUZVaRational> first =
        ZUZVaRational::Create("", 3, 1, kReadWrite, GRP<ZUZVmRational>(chain.Get()), 10, 0, 10, false, -1);
    chain->AddRefValue(0, GRP<ZUZValue>(first.Get()));
    first->SetValue(7, false, false, false);
    EXPECT_EQ(control->GetValue(1), 40);
    EXPECT_EQ(first->GetValue(), 3);
    EXPECT_FALSE(chain->AddRefValue(5, GRP<ZUZValue>(first.Get()))) << "a value is held once";
    EXPECT_FALSE(chain->GetRefValueByID(5));
    EXPECT_EQ(chain->GetRefValueIndex(first.Get()), 0);
}

TEST(ShapeGraphRelativeModels, SelectTakesTheNearestUsableReference) {
    RecordingHost host;
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
    root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 100}, {1, 1}, {}));
    GRP<ValueControl> control(new ValueControl);
    AddControlValue(*control, 1, 0, 10);
    const GRP<ZUZVmRelativSelect> select = ZUZVmRelativSelect::Create(control.Get(), 0);
    const GRP<ZUZVmRational> none;
    const auto reference = [&](long id, double v, bool usable) {
        const GRP<ZUZVaRational> value = ZUZVaRational::Create("", v, -1, 0, none, 1, 0, 10, false, -1);
        auto* shape = new BoxObject("ref", root.Get(), 0, id, {0, 1, 1, 0});
        shape->usable = usable;
        shape->SetValueHandler(0, ZUZVhRational::Create(GRP<ZUZValue>(value.Get())));
        select->AddRefValue(id, GRP<ZUZValue>(value.Get()));
        return value;
    };
    reference(3, 1.0, true);
    reference(5, 2.0, true);
    reference(7, 2.0, true);
    reference(8, 2.1, false);
    const GRP<ZUZVaRational> chosen =
        ZUZVaRational::Create("", 2.05, 1, kReadWrite, GRP<ZUZVmRational>(select.Get()), 1, 0, 10, false, -1);
    EXPECT_FLOAT_EQ(select->GetNormValue(chosen.Get()), 0.5f) << "id 5 of 0 .. 10; the unusable 2.1 is skipped";

    // A control value naming an unusable reference leaves the value alone.
    control->SetValue(8, false, false, false, 1, 1);
    EXPECT_EQ(select->GetValue(chosen.Get()), 2.05);
    control->SetValue(3, false, false, false, 1, 1);
    EXPECT_EQ(select->GetValue(chosen.Get()), 1.0);

    select->SetTarget(chosen.Get());
    EXPECT_EQ(select->GetTarget(), chosen.Get());
}

TEST(ShapeGraphRelativeModels, ModelsAndValuesReleaseEachOther) {
    GRP<ValueControl> control(new ValueControl);
    GRP<ZUZVaRational> a = ZUZVaRational::Create("", 0, -1, 0, {}, 1, 0, 1, false, -1);
    {
        const GRP<ZUZVmRelativSelect> select = ZUZVmRelativSelect::Create(control.Get(), 0);
        select->AddRefValue(0, GRP<ZUZValue>(a.Get()));
        const GRP<ZUZVaRational> target =
            ZUZVaRational::Create("", 0, -1, 0, GRP<ZUZVmRational>(select.Get()), 1, 0, 1, false, -1);
        select->SetTarget(target.Get());
        EXPECT_EQ(a->GetRefCount(), 1) << "a model knows its reference values without holding them";
    }
    EXPECT_EQ(a->GetDependentsRect(), GGeoRect<float>()) << "the model went and took itself off";

    // A reference value that goes first leaves the model too.
    const GRP<ZUZVmRelativ> chain = ZUZVmRelativ::Create(control.Get(), 0, 1);
    chain->AddRefValue(3, GRP<ZUZValue>(a.Get()));
    a.Reset();
    EXPECT_FALSE(chain->GetRefValueByID(3));
    EXPECT_FALSE(chain->GetRefValueAt(0));
}

}  // namespace
