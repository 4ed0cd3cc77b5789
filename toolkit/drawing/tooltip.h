#pragma once
// The tooltip a toolkit view owns: where the tip should appear, and the
// calls that show, move and hide the process's one tooltip window. The text
// is not kept here: the window asks the hosting view for the text of the
// tip's tag, and the view answers from the current tooltip's owner and tag.

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"

class GToolTip;

// What a tooltip needs of the view that owns it.
class GToolTipOwner {
public:
    // The root view's current-tooltip slot, or null when it keeps none.
    virtual GToolTip** GetCurrentToolTipSlot() = 0;
    // The platform view hosting the owner; positions are in its coordinates.
    virtual void* GetHostingView() = 0;

protected:
    ~GToolTipOwner() = default;
};

// The process's one tooltip window, supplied by the platform layer. It
// asks the object for the text of the tag and places itself at the point
// in the view's coordinates.
class GToolTipWindow {
public:
    virtual void Close() = 0;
    virtual void SetPosition(const GGeoPoint<float>& point, void* view) = 0;
    virtual void Show(void* view, void* object, long tag, const GGeoPoint<float>& point) = 0;

protected:
    ~GToolTipWindow() = default;
};

// Without a window the tooltips keep their state and show nothing.
void GSetToolTipWindow(GToolTipWindow* window);
GToolTipWindow* GGetToolTipWindow();

class GToolTip {
public:
    GToolTip(GToolTipOwner* owner, long tag);
    // Closes the shared window, whichever tip it shows.
    virtual ~GToolTip();
    GToolTip(const GToolTip&) = delete;
    GToolTip& operator=(const GToolTip&) = delete;

    // Becomes the root view's current tooltip; opens the window at position
    // + offset, or moves it there when already shown.
    void Show();
    // Closes the shared window.
    void Hide();
    void SetPosition(const GGeoPoint<float>& point);
    // SetPosition when the tip follows the mouse; otherwise nothing.
    void MoveIfFollowing(const GGeoPoint<float>& point);

    const GGeoPoint<float>& GetPosition() const { return position_; }
    void SetOffset(const GGeoPoint<float>& offset) { offset_ = offset; }
    const GGeoPoint<float>& GetOffset() const { return offset_; }
    void SetFollowMouse(bool follow) { follow_ = follow; }
    bool GetFollowMouse() const { return follow_; }
    long GetTag() const { return tag_; }
    GToolTipOwner* GetOwner() const { return owner_; }
    bool IsShown() const { return shown_; }
    const GIFill& GetFill() const { return fill_; }

private:
    GGeoPoint<float> Placement() const { return {position_.x + offset_.x, position_.y + offset_.y}; }
    void* HostingView() const { return owner_ ? owner_->GetHostingView() : nullptr; }

    GToolTipOwner* owner_;
    GGeoPoint<float> position_;
    GGeoPoint<float> offset_;
    int32_t tag_;
    GIFill fill_;
    bool shown_ = false;
    bool follow_ = false;
};
