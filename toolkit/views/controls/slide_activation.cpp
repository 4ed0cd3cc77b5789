#include "toolkit/views/controls/slide_activation.h"

#include <algorithm>
#include <vector>

#include "toolkit/views/controls/button.h"

namespace {

// Right and bottom edges of the frame count as touching, so that a drag
// onto the seam between two buttons takes both.
bool Overlaps(const GGeoRect<float>& frame, const GGeoRect<float>& r) {
    return frame.right >= r.left && r.right > frame.left && frame.bottom >= r.top && r.bottom > frame.top;
}

}  // namespace

bool GSlideActivation::SetSlideValue(long value) {
    if (slideValue_ == value) return false;
    slideValue_ = value;
    return true;
}

bool GSlideActivation::AddButton(GButton* button) {
    if (!button) return false;
    return buttons_.emplace(button, kNoSavedValue).second;
}

bool GSlideActivation::RemoveButton(GButton* button) {
    if (button == pressed_) pressed_ = nullptr;
    return buttons_.erase(button) != 0;
}

bool GSlideActivation::RemoveAllButtons() {
    pressed_ = nullptr;
    if (buttons_.empty()) return false;
    buttons_.clear();
    return true;
}

bool GSlideActivation::SetRect(const GGeoRect<float>& rect) {
    if (rect_ == rect) return false;
    rect_ = rect;
    return true;
}

bool GSlideActivation::BeginSlide(GButton* pressed) {
    if (!pressed) return false;
    pressed_ = pressed;
    const GGeoRect<float>& frame = pressed->GetFrame();
    anchor_ = {(frame.left + frame.right) * 0.5f, (frame.top + frame.bottom) * 0.5f};
    const bool changed = SetRect({anchor_.x, anchor_.y, anchor_.x, anchor_.y}) | SetSlideValue(pressed->GetValue(0));
    for (auto& [button, saved] : buttons_) saved = button->GetValue(0);
    return changed;
}

bool GSlideActivation::Slide(const GGeoPoint<float>& point) {
    if (slideValue_ == kNoSlide) return false;
    rect_ = {std::min(anchor_.x, point.x), std::min(anchor_.y, point.y), std::max(anchor_.x, point.x),
             std::max(anchor_.y, point.y)};
    // Setting a value reaches the listeners, which may change the group:
    // the walk goes over a copy and skips whoever left meanwhile.
    const std::vector<std::pair<GButton*, long>> members(buttons_.begin(), buttons_.end());
    bool changed = false;
    for (const auto& [button, saved] : members) {
        if (buttons_.count(button) == 0) continue;
        const bool covered = Overlaps(button->GetFrame(), rect_);
        // A member that joined after the slide began has nothing to go back to.
        if (!covered && saved == kNoSavedValue) continue;
        const long value = covered ? slideValue_ : saved;
        if (button->SetValue(value, true, true, true, 0, GControl::kMouseEdit)) changed = true;
        if (changed && buttons_.count(button) != 0) button->Invalidate();
    }
    return changed;
}

bool GSlideActivation::EndSlide() {
    const bool changed = SetRect({}) | SetSlideValue(kNoSlide);
    // The members' edits began with the values the slide gave them; the
    // host hears each end, as it heard each begin.
    const std::vector<std::pair<GButton*, long>> members(buttons_.begin(), buttons_.end());
    for (const auto& [button, saved] : members)
        if (button != pressed_ && buttons_.count(button) != 0) button->EndEdit(GControl::kMouseEdit);
    pressed_ = nullptr;
    return changed;
}
