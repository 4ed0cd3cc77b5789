#pragma once
// Image buttons with text. GTextButton shows its value's text and unit in
// a text rectangle over the state image; GTextButton2 shows an off text
// at the minimum and an on text at the maximum (either standing in for
// the other when empty), or the value's text when it has neither. A
// disabled button's text fades. Both start with the toolkit's default
// text style.

#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/views/controls/image_button.h"

class GTextButton : public GImageButton {
public:
    // textRect in local coordinates.
    GTextButton(GView* parent, const TInfo& info, long tag, const Rect& textRect, long kind);

    GIText& TextStyle() { return text_; }
    const Rect& GetTextRect() const { return textRect_; }

    void Draw(GPort* port) override;

protected:
    bool GetShownText(TShownText& shown) override;

private:
    GIText text_;
    Rect textRect_;
};

class GTextButton2 : public GImageButton {
public:
    GTextButton2(GView* parent, const TInfo& info, long tag, long kind);

    GIText& TextStyle() { return text_; }
    std::string GetOffText() const { return offText_; }
    std::string GetOnText() const { return onText_; }
    // Each answers whether the text changed.
    bool SetOffText(const std::string& text);
    bool SetOnText(const std::string& text);
    // The text the button shows for its value now.
    std::string ChooseText() const;

    void Draw(GPort* port) override;

protected:
    bool GetShownText(TShownText& shown) override;

private:
    GIText text_;
    std::string offText_;
    std::string onText_;
};
