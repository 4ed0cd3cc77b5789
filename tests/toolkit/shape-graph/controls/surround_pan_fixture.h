#pragma once
// A headless surround panner as the surround editor lays it out, with its
// three thumbs on the shared radius and the spread models, for the panner
// control's tests.

#include <cmath>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_models.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/views/controls/value.h"

namespace surround_pan_test {

namespace appkit = platform::appkit;

inline constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
// Half the largest double: the spread values have no bounds of their own.
inline constexpr double kUnbounded = 8.988465674311579e307;

inline appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

inline appkit::Modifiers Command() { return {true, false, false, false}; }
inline appkit::Modifiers CommandOption() { return {true, true, false, false}; }
inline appkit::Modifiers OptionOnly() { return {false, true, false, false}; }

// The surround editor's layout: 249 x 249 pixels, value (-124, 124) at the
// top-left pixel, one unit per pixel with y upwards. Control values as the
// editor binds them: angle 0..3600, radius, spread and diversity 0..1000,
// separation 0..100.
struct Panner {
    CRecordingHost host;
    CRecordingRoot root{249, 249};
    ZUZCtSurroundPan* pan = new ZUZCtSurroundPan(&root, 5, {0, 0, 249, 249}, "GraphSurroundPan");
    GRP<ZUZVmRational> linear;
    GRP<ZUZVaRational> angle, radius, spreadL, spreadR;
    ZUZShSrndPanPointA* centre = nullptr;
    ZUZShSrndPanPointB* left = nullptr;
    ZUZShSrndPanPointB* right = nullptr;

    // opened: the view opens and binds its control values before the
    // thumbs exist; else it stays closed, unbound, as an editor builds it.
    explicit Panner(bool opened = true) {
        root.AttachToHost(&host);
        if (opened) {
            root.Open(true, true, true);
            root.SetWindowActive(true);
            AddValue(1, "Angle", 0, 3600, 1800);
            AddValue(2, "Radius", 0, 1000, 0);
            AddValue(3, "Spread", 0, 1000, 500);
            AddValue(4, "Diversity", 0, 1000, 0);
            for (long id : {5L, 6L, 7L}) AddValue(id, "Separation", 0, 100, 50);
        }
        pan->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("pan", {0, 0, 249, 249}, {0, 0, 249, 249},
                                                               {-124, 124, 125, -125}, {false, true}));
        pan->SetActiveCoordSystem(0);
        linear = ZUZVmRational::Create(pan, 0, 1);
        angle = ZUZVaRational::Create("Angle", 0, 1, kReadWrite, linear, 360, 270, -90, true, -1);
        radius = ZUZVaRational::Create("Radius", 0, 2, kReadWrite, linear, 175, 0, 88, false, -1);
        const GRP<ZUZVmRational> leftModel = ZUZVmSrndPan::Create(pan, -90, 1);
        const GRP<ZUZVmRational> rightModel = ZUZVmSrndPan::Create(pan, 90, -1);
        spreadL = ZUZVaRational::Create("SpreadL", 0, 3, kReadWrite, leftModel, 180, -kUnbounded, kUnbounded,
                                        false, -1);
        spreadR = ZUZVaRational::Create("SpreadR", 0, 3, kReadWrite, rightModel, 180, -kUnbounded, kUnbounded,
                                        false, -1);
        static_cast<ZUZVmRelativ*>(leftModel.Get())->AddRefValue(0, GRP<ZUZValue>(angle.Get()));
        static_cast<ZUZVmRelativ*>(leftModel.Get())->AddRefValue(1, GRP<ZUZValue>(spreadL.Get()));
        static_cast<ZUZVmRelativ*>(rightModel.Get())->AddRefValue(0, GRP<ZUZValue>(angle.Get()));
        static_cast<ZUZVmRelativ*>(rightModel.Get())->AddRefValue(1, GRP<ZUZValue>(spreadR.Get()));
        centre = new ZUZShSrndPanPointA("PointC", pan, 2, ZUZCtSurroundPan::kCentreThumb, Held(radius), Held(angle),
                                        Held(spreadL), Held(spreadR));
        centre->SetPartMask(centre->GetPartMask() | ZUZShSrndPanPoint::kSpreadShown);
        left = new ZUZShSrndPanPointB("PointL", pan, 1, ZUZCtSurroundPan::kLeftSpreadThumb, Held(radius),
                                      Held(spreadL), Held(angle));
        right = new ZUZShSrndPanPointB("PointR", pan, 1, ZUZCtSurroundPan::kRightSpreadThumb, Held(radius),
                                       Held(spreadR), Held(angle));
        for (ZUZShSrndPanPoint* thumb : {static_cast<ZUZShSrndPanPoint*>(centre), static_cast<ZUZShSrndPanPoint*>(left),
                                         static_cast<ZUZShSrndPanPoint*>(right)})
            thumb->SetRadius(5);
        left->SetPxTolerance(10);
        right->SetPxTolerance(10);
        pan->Synchronize();
    }

    void AddValue(long id, const char* name, long min, long max, long reset) {
        pan->SetValueObject(GValue::Create(name, "", 0, min, max, 1), id);
        pan->SetResetValue(reset, id);
        pan->SetValue(reset, false, false, true, id, 1);
    }
    static GRP<ZUZValue> Held(const GRP<ZUZVaRational>& value) { return GRP<ZUZValue>(value.Get()); }
    // The centre pixel is value (0, 0).
    static constexpr double kCentre = 124;
};

// The surround editor's look: arcs of radius 100 (right) and 103 (left),
// every line 2 wide, the guide in black at alpha 100, the sector at 50, the
// arc pairs from alpha 50 to 255 in one hue each.
inline void Dress(ZUZCtSurroundPan& pan) {
    pan.SetArcRadii(100, 103);
    for (long part = 0; part <= 6; ++part) pan.SetLineWidth(2, part, 0);
    pan.SetLineColor(GRGB(100, 0, 0, 0), 0, 0);
    pan.SetFillColor(GRGB(50, 0, 0, 0), 0, 0);
    const GRGB hues[3] = {GRGB(0, 66, 194, 196), GRGB(0, 255, 255, 255), GRGB(0, 12, 88, 181)};
    for (long pair = 0; pair < 3; ++pair) {
        GRGB near = hues[pair], far = hues[pair];
        near.a = 50;
        far.a = 255;
        pan.SetLineColor(near, 1 + 2 * pair, 0);
        pan.SetLineColor(far, 2 + 2 * pair, 0);
    }
}

// Control values for a source direction, a spread and a diversity in
// degrees and a distance in value units, on the fixture's ranges.
inline void Place(Panner& p, double angle, double spread, double diversity, double radius) {
    p.pan->SetValue(std::lround((270 - angle) / 360 * 3600), false, false, true, ZUZCtSurroundPan::kValueAngle, 1);
    p.pan->SetValue(std::lround((spread / 180 + 0.5) * 1000), false, false, true, ZUZCtSurroundPan::kValueSpread, 1);
    p.pan->SetValue(std::lround(diversity / 180 * 1000), false, false, true, ZUZCtSurroundPan::kValueDiversity, 1);
    p.pan->SetValue(std::lround(radius / 88 * 1000), false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
}

}  // namespace surround_pan_test
