#pragma once
// One visible line of a toolkit menu: a text line with an optional key
// equivalent, check mark and sub-menu arrow (GMenuTextEntry) or an etched
// separator (GMenuSeparator). The menu code reads an entry's text, key
// equivalent and flags to build platform menus; when the toolkit draws a
// menu itself, each entry draws into a port with the toolkit's attributes.

#include <cstdint>
#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class GImage;
class GPort;

// A node of a menu tree; entries only need its title.
class GMenuItem {
public:
    explicit GMenuItem(std::string title = std::string()) : title_(std::move(title)) {}
    virtual ~GMenuItem() = default;
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

private:
    std::string title_;
};

// The process-wide image of menu symbols: a tile grid with the check mark in
// row 1 and the sub-menu arrow in row 0, column 0 enabled and 1 disabled.
// Empty until set; without it no symbol is drawn.
GRP<GImage>& GMenuSymbolsImage();

class GMenuEntry {
public:
    enum Flags : uint32_t {
        kFramed = 1u << 0,
        kChecked = 1u << 1,
        kEnabled = 1u << 2,
        kHighlighted = 1u << 3,
        kSubMenuArrow = 1u << 4,
    };

    // A null text leaves the text empty.
    explicit GMenuEntry(const char* text = nullptr, long tag = -1);
    // Titled after the sub-menu, which is not owned; enabled, with the arrow
    // when asked.
    GMenuEntry(GMenuItem* subMenu, bool arrow);
    virtual ~GMenuEntry() = default;

    virtual void SetText(const char* text);
    // Each text given (not null) is assigned.
    virtual void SetTexts(const char* text, const char* keyEquivalent);
    virtual void SetEnabled(bool on) { SetFlag(kEnabled, on); }
    virtual void SetMarked(bool on) { SetFlag(kChecked, on); }
    virtual void SetFramed(bool on) { SetFlag(kFramed, on); }
    virtual void SetHighlighted(bool on) { SetFlag(kHighlighted, on); }
    virtual void Draw(GPort* port);
    // Content size plus twice the margins.
    virtual GGeoPoint<float> GetSize();
    virtual GGeoPoint<float> GetContentSize() { return contentSize_; }
    virtual GGeoPoint<float> GetMargins() const { return margins_; }
    // Stores the value and forgets the content size.
    virtual void SetValue(long value, const char* keyEquivalent = nullptr);

    bool IsEnabled() const { return (flags_ & kEnabled) != 0; }
    bool IsMarked() const { return (flags_ & kChecked) != 0; }
    bool IsFramed() const { return (flags_ & kFramed) != 0; }
    bool IsHighlighted() const { return (flags_ & kHighlighted) != 0; }
    uint32_t GetFlags() const { return flags_; }

    // Null when empty.
    const char* GetText() const { return text_.empty() ? nullptr : text_.c_str(); }
    const char* GetKeyEquivalent() const { return keyEquivalent_.empty() ? nullptr : keyEquivalent_.c_str(); }
    long GetTag() const { return tag_; }
    GMenuItem* GetSubMenu() const { return subMenu_; }
    long GetValue() const { return value_; }
    void SetFrame(const GGeoRect<float>& frame) { frame_ = frame; }
    const GGeoRect<float>& GetFrame() const { return frame_; }

protected:
    void SetKeyEquivalent(const char* keyEquivalent);
    void SetContentSize(const GGeoPoint<float>& size) { contentSize_ = size; }
    const std::string& Text() const { return text_; }
    // The symbol tile of the row at the frame's left or right edge,
    // centred vertically.
    void DrawCheckMark(GPort* port) const;
    void DrawSubMenuArrow(GPort* port) const;

private:
    void SetFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    void DrawSymbol(GPort* port, long row, bool atRight) const;

    int32_t tag_ = -1;
    std::string text_;
    std::string keyEquivalent_;
    GMenuItem* subMenu_ = nullptr;
    int32_t value_ = 0;
    GGeoRect<float> frame_;
    GGeoPoint<float> contentSize_;
    GGeoPoint<float> margins_{13, 1};
    uint32_t flags_ = kEnabled | kSubMenuArrow;
};

class GMenuTextEntry : public GMenuEntry {
public:
    GMenuTextEntry() : GMenuEntry(static_cast<const char*>(nullptr), -1) {}
    // A null key equivalent leaves it empty.
    GMenuTextEntry(const char* text, const char* keyEquivalent, long tag);
    GMenuTextEntry(GMenuItem* subMenu, bool arrow) : GMenuEntry(subMenu, arrow) {}

    // Measured with the default text attributes when not known yet.
    GGeoPoint<float> GetContentSize() override;
    // Value 0: the plain text at the frame's corner. Otherwise the text
    // inside the margins, a highlight when highlighted and enabled, grey
    // text when disabled, then the check mark and the sub-menu arrow.
    void Draw(GPort* port) override;
};

class GMenuSeparator : public GMenuEntry {
public:
    explicit GMenuSeparator(long tag = -1) : GMenuEntry(static_cast<const char*>(nullptr), tag) {}
    GGeoPoint<float> GetContentSize() override { return {3, 3}; }
    // An etched line across the middle, two pixels in from each side.
    void Draw(GPort* port) override;
};
