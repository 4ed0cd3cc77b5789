#include "engine/regions/envelope.h"

#include <gtest/gtest.h>

namespace {

struct EnvelopeCase {
  float endCurve;
  int32_t position;
  float expected;
};

TEST(Envelope, StraightAndCurvedSegments) {
  // Falling from 1.0 at 0 to 0.0 at 100; with curve 5 the value at 50 is
  // 500 / 1250 of the span.
  const EnvelopeCase cases[] = {{0, 50, 0.5f}, {0, 0, 1.0f}, {0, 99, 0.01f}, {5, 50, 0.4f}, {5, 0, 1.0f}};
  for (const EnvelopeCase& c : cases) {
    CZEPTEnvelope envelope;
    envelope.AddPoint(0, 1.0f, 0);
    envelope.AddPoint(100, 0.0f, c.endCurve);
    envelope.Seek(c.position);
    EXPECT_NEAR(envelope.CurrentValue(), c.expected, 1e-6f) << "curve " << c.endCurve << " at " << c.position;
  }
}

TEST(Envelope, RisingCurvedSegmentStaysBetweenItsEndsAndBendsTheOtherWay) {
  CZEPTEnvelope straight, bent;
  for (CZEPTEnvelope* e : {&straight, &bent}) e->AddPoint(0, 0.2f, 0);
  straight.AddPoint(100, 0.8f, 0);
  bent.AddPoint(100, 0.8f, 5);
  straight.Seek(50);
  bent.Seek(50);
  EXPECT_NEAR(straight.CurrentValue(), 0.5f, 1e-6f);
  // Rising with curve 5: numerator 10 * 50 = 500, denominator 100 * 15 - 50 * 5 = 1250.
  EXPECT_NEAR(bent.CurrentValue(), 0.2f + 0.6f * 500.0f / 1250.0f, 1e-6f);
}

TEST(Envelope, SteppingFrameByFrameMatchesSeekingEachFrame) {
  CZEPTEnvelope stepped, sought;
  for (CZEPTEnvelope* e : {&stepped, &sought}) {
    e->AddPoint(0, 0.0f, 0);
    e->AddPoint(40, 1.0f, -3);
    e->AddPoint(90, 1.0f, 0);
    e->AddPoint(120, 0.25f, 7);
  }
  for (int32_t p = 0; p < 120; ++p) {
    sought.Seek(p);
    EXPECT_NEAR(stepped.ValueAt(p), sought.CurrentValue(), 1e-5f) << p;
    EXPECT_NEAR(stepped.ValueAt(p), sought.CurrentValue(), 1e-5f) << "the same position again, " << p;
  }
}

TEST(Envelope, PointsStayOrderedAndAPointAtAnExistingPositionReplacesIt) {
  CZEPTEnvelope envelope;
  EXPECT_EQ(envelope.AddPoint(100, 0.5f, 0), 0);
  EXPECT_EQ(envelope.AddPoint(0, 1.0f, 0), 1);
  EXPECT_EQ(envelope.AddPoint(50, 0.7f, 0), 2);
  EXPECT_EQ(envelope.AddPoint(50, 0.1f, 0), 3) << "a replacement answers the unchanged count";
  ASSERT_EQ(envelope.Count(), 3);
  EXPECT_EQ(envelope.Point(0)->position, 0);
  EXPECT_EQ(envelope.Point(1)->value, 0.1f);
  EXPECT_EQ(envelope.Point(2)->position, 100);
  EXPECT_EQ(envelope.RemovePoint(7), 3);
  EXPECT_EQ(envelope.RemovePoint(-1), 3);
  EXPECT_EQ(envelope.RemovePoint(1), 2);
  EXPECT_EQ(envelope.Point(1)->position, 100);
  envelope.Seek(50);
  EXPECT_NEAR(envelope.CurrentValue(), 0.75f, 1e-6f);
}

}  // namespace
