#pragma once
// The look of a shape or tool: its interaction state (visible, enabled,
// touched, clicked, selected; each a nibble of the state word, so the
// levels nest), the capabilities that permit those states, the part the
// last event concerned, and which line, fill and text style each part
// uses. The style of a part follows from the state: only the part under
// the pointer shows the touched or clicked look, and a selected object
// lays its selection variant over that look attribute by attribute.

#include <cstdint>
#include <map>

#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class ZUZAppeareance : public GLineInfoMixin, public GFillInfoMixin, public GTextInfoMixin {
public:
    // State keys of the style stores.
    static constexpr long kKeyPlain = 0;
    static constexpr long kKeyDisabled = 0xf;
    static constexpr long kKeyEnabled = 0xf0;
    static constexpr long kKeyTouched = 0xfff;
    static constexpr long kKeyClicked = 0xffff;
    static constexpr long kKeySelected = 0xf00000;

    struct TPartInfo {
        long lineStyle = 0;
        long fillStyle = 0;
        long textStyle = 0;
        bool operator==(const TPartInfo&) const = default;
    };

    ZUZAppeareance() = default;
    virtual ~ZUZAppeareance() = default;

    uint32_t GetCapabilities() const { return capabilities_; }
    uint32_t GetState() const { return state_; }
    long GetCurrentPart() const { return currentPart_; }
    bool SetCurrentPart(long part);

    virtual bool IsTouchable() const { return Holds(capabilities_, 0xf00); }
    virtual bool IsClickable() const { return Holds(capabilities_, 0xff00); }
    virtual bool IsSelectable() const { return Holds(capabilities_, 0xfff00); }
    virtual bool IsVisible() const { return Holds(state_, 0xf); }
    virtual bool IsEnabled() const { return Holds(state_, 0xf0); }
    virtual bool IsUsable() const { return IsVisible() && IsEnabled(); }
    virtual bool IsTouched() const { return Holds(state_, 0xfff); }
    virtual bool IsClicked() const { return Holds(state_, 0xffff); }
    virtual bool IsSelected() const { return Holds(state_, 0xf00000); }

    // Each answers whether the state word changed; a state the
    // capabilities do not permit is refused.
    virtual bool SetTouched(bool touched);
    virtual bool SetClicked(bool clicked);
    virtual bool SetSelected(bool selected);
    // Hiding or disabling deselects first.
    bool SetVisible(bool visible);
    bool SetEnabled(bool enabled);

    bool SetPartInfo(long part, const TPartInfo& info);
    // Never adds an entry.
    const TPartInfo* FindPartInfo(long part) const;
    bool RemovePartInfo(long part);
    bool ClearPartInfos();

    virtual GILine GetPartLineInfo(long part) const;
    virtual GIFill GetPartFillInfo(long part) const;
    virtual GIText GetPartTextInfo(long part) const;

protected:
    bool SetCapabilities(uint32_t capabilities);
    bool StoreStateWord(uint32_t state) { return StoreState(state); }

private:
    static bool Holds(uint32_t word, uint32_t bits) { return (word & bits) == bits; }
    bool StoreState(uint32_t state);
    long StateKey(long part) const;
    TPartInfo PartInfoOrDefault(long part) const;

    uint32_t capabilities_ = 0xff00;
    uint32_t state_ = 0xff;
    long currentPart_ = 0;
    std::map<long, TPartInfo> partInfos_;
};
