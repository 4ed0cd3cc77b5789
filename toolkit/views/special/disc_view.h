#pragma once
// A view with two faces that turns a quarter turn to switch between them.
// Each face is a pair of child views: the front pair shows while the disc
// rests at 0 degrees, the back pair at 90. While it turns, the disc hides
// both pairs, draws its face image turned step by step about its centre,
// carries the thumb of the first front view (a knob) round with it and
// moves every other child to its turned place; at the end it shows the
// pair of the new face. A turn takes 1500 ms on the toolkit pulse, 500 ms
// when it replaces a turn under way, and 1 ms when the disc is not shown.
//
// Image 0 is the face.

#include <vector>

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/idler_helper.h"
#include "toolkit/views/core/view.h"

class GSliderRadial;

class GKV7Disc : public GView, public GImageArrayMixin {
public:
    static constexpr long kTurnMs = 1500;
    static constexpr long kReplacingTurnMs = 500;
    static constexpr long kUnseenTurnMs = 1;
    // What shows where the turned face leaves its corners.
    static constexpr GRGB kFaceBackground{255, 40, 40, 40};

    struct TViewInfo {
        GView* view = nullptr;
        Rect frame;  // as it stood when the disc opened, root coordinates
    };

    GKV7Disc(GView* parent, const TInfo& info);
    ~GKV7Disc() override = default;

    // The two pairs; the disc does not own them (they are its children).
    // The first front view carries its thumb round while the disc turns
    // when it is a knob drawn from an image table.
    void SetFaceViews(GView* front1, GView* back1, GView* front2, GView* back2);
    // Turns to side 0 (front) or 1 (back); nothing for the side it is on.
    void SetSide(long side);

    long GetSide() const { return side_; }
    float GetAngle() const { return angle_; }
    bool IsTurning() const { return animator_.IsRunning(); }
    long GetTurnDuration() const { return animator_.GetDuration(); }
    const std::vector<TViewInfo>& GetChildFrames() const { return childFrames_; }

    void DrawContent(GPort* port) override;
    void Draw(GPort* port) override;

protected:
    void HandleVisibilityChanged(bool shown) override;
    void HandleOpened() override;

private:
    class Animator : public GIdlerHelper {
    public:
        explicit Animator(GKV7Disc& owner) : owner_(owner) {}

    protected:
        bool OnBegin() override { return owner_.OnTurnBegin(); }
        void OnStep() override { owner_.OnTurnStep(); }
        void OnEnd() override { owner_.OnTurnEnd(); }

    private:
        GKV7Disc& owner_;
    };

    bool OnTurnBegin();
    void OnTurnStep();
    void OnTurnEnd();

    GSliderRadial* ThumbKnob() const;
    void ShowPair(bool back);
    bool IsPairView(const GView* view) const;
    // The face as large as the disc, over the face background; false when
    // it cannot be made. A turn before the first drawing makes it too.
    bool EnsureFace();
    // The face: image 0 turned by the angle about its centre.
    void BuildFace(float degrees);
    // Where a point of the disc (local coordinates) goes at the angle.
    Point Turned(const Point& local, float degrees) const;
    // Every recorded child but the pairs moved to its place at the angle
    // and, with a port, drawn into the face.
    void MoveChildren(float degrees, GPort* facePort);

    Animator animator_{*this};
    GRP<GImage> background_;
    GRP<GImage> face_;
    GRP<GImage> thumbImage_;
    Point thumbPoint_;
    float angle_ = 0;
    long side_ = 0;
    std::vector<TViewInfo> childFrames_;
    GView* front1_ = nullptr;
    GView* back1_ = nullptr;
    GView* front2_ = nullptr;
    GView* back2_ = nullptr;
};
