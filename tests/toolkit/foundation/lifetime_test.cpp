#include <gtest/gtest.h>

#include "toolkit/foundation/auto_ptr.h"
#include "toolkit/foundation/ref_counted.h"

namespace {

// Counts its destructions in a variable the test owns.
class CCounted : public GRefCounted {
public:
    explicit CCounted(int* destroyed) : destroyed_(destroyed) {}
    ~CCounted() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST(RefCounted, ReleaseDestroysAtZeroAndAnUnreferencedObjectAtOnce) {
    int destroyed = 0;
    EXPECT_TRUE((new CCounted(&destroyed))->Release());
    EXPECT_EQ(destroyed, 1);

    auto* object = new CCounted(&destroyed);
    object->AddRef();
    object->AddRef();
    EXPECT_FALSE(object->Release());
    EXPECT_TRUE(object->Release());
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCounted, PointerHoldsOneReferenceAndIgnoresSelfAssignment) {
    int destroyed = 0;
    {
        GRP<CCounted> first(new CCounted(&destroyed));
        EXPECT_EQ(first->GetRefCount(), 1);
        GRP<CCounted> second(first);
        EXPECT_EQ(first->GetRefCount(), 2);
        second = first.Get();
        second = second;
        EXPECT_EQ(first->GetRefCount(), 2);
        second = new CCounted(&destroyed);
        EXPECT_EQ(first->GetRefCount(), 1);
        GRP<CCounted> empty;
        empty.Reset();
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoPtr, ResetWithTheHeldPointerKeepsItAndItsArrayFlag) {
    int destroyed = 0;
    {
        GAutoPtr<CCounted> holder;
        auto* object = new CCounted(&destroyed);
        holder.Reset(object);
        EXPECT_EQ(holder.Reset(object, true), object);
        EXPECT_FALSE(holder.IsArray());
        EXPECT_EQ(destroyed, 0);
        holder.Reset(new CCounted(&destroyed));
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
    GAutoPtr<float> buffer(new float[16], true);
    buffer.Reset(new float[8], true);  // array delete of the first buffer
}

}  // namespace
