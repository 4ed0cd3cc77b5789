#pragma once
// An image button that shows nine drawbar levels over its image: nine
// vertical lines in its level rectangle (its bounds when it was made),
// each as long as its level (0..1), pushed one pixel right and down while
// the button is held or on.

#include <array>

#include "toolkit/views/controls/image_button.h"

class GPresetButton : public GImageButton {
public:
    static constexpr long kLevelCount = 9;

    GPresetButton(GView* parent, const TInfo& info, long tag, long kind);

    // Level i becomes values[i] / 9 for the first nine values given; the
    // levels past the count keep what they were.
    void SetLevels(const long* values, long count);
    float GetLevel(long index) const;
    const Rect& GetLevelRect() const { return levelRect_; }

    void Draw(GPort* port) override;

private:
    Rect levelRect_;
    std::array<float, kLevelCount> levels_{};
};
