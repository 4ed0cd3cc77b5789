#pragma once
// A readout that shows value 0 as a row of digit images, like a
// seven-segment LED display: the characters left of the decimal point at
// fixed digit positions from one image set, those right of it at decimal
// positions from a second (usually smaller) set, and a point image between
// them. Pressing a digit and dragging up or down changes the value, each
// digit position with its own sensitivity.
//
// Image ids: 0 the face behind the digits, 1 the decimal point, character
// + 2 a digit image ('0' is 50), character + 1001 a decimal image ('0' is
// 1049). A digit or decimal image with two tile columns shows column 1
// while the control is disabled.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/views/controls/text_control.h"

class GEdit7Segment : public GTextControl {
public:
    static constexpr long kFaceImage = 0;
    static constexpr long kPointImage = 1;
    static constexpr long kDigitImageBase = 2;
    static constexpr long kDecimalImageBase = 1001;
    // Drag parts: 4 and up, decimal positions first, then digit positions.
    static constexpr long kFirstDigitPart = 4;
    // One sensitivity moves the value this many pixels from the centre line
    // to the far end of the range.
    static constexpr float kPixelsPerSwing = 64.0f;

    // Where one character is drawn (its top-left, control coordinates) and
    // how fast dragging it changes the value. All zero: no such position.
    struct GDigit {
        float x = 0, y = 0, sensitivity = 0;
        bool IsEmpty() const { return x == 0 && y == 0 && sensitivity == 0; }
    };

    // fontId 0 keeps the toolkit's default font; never edited inline.
    GEdit7Segment(GView* parent, const TInfo& info, long senderId, long fontId);
    ~GEdit7Segment() override = default;

    // Each throws GResException for a name that is not found (the table and
    // the highest character are then unchanged); all answer true.
    bool SetDigitImage(unsigned char c, const char* name);
    bool SetDigitImageFromResource(unsigned char c, const GResFormatImagePNG* record);
    bool SetDecimalImage(unsigned char c, const char* name);
    bool SetDecimalImageFromResource(unsigned char c, const GResFormatImagePNG* record);
    void SetPointImage(const char* name, const GGeoPoint<float>& at);
    void SetPointImageFromResource(const GResFormatImagePNG* record, const GGeoPoint<float>& at);

    // The new number of positions. The first position added is the one
    // next to the point.
    long AddDigitPosition(const GGeoPoint<float>& at, float sensitivity);
    long AddDecimalPosition(const GGeoPoint<float>& at, float sensitivity);
    // The empty digit for an index out of range.
    GDigit GetDigitPosition(long index) const;
    GDigit GetDecimalPosition(long index) const;
    long GetDigitCount() const { return static_cast<long>(digits_.size()); }
    long GetDecimalCount() const { return static_cast<long>(decimals_.size()); }
    unsigned char GetHighestDigitChar() const { return highestDigit_; }
    unsigned char GetHighestDecimalChar() const { return highestDecimal_; }

    bool IsDragEditable() const { return dragEditable_; }
    // True when it changed.
    bool SetDragEditable(bool editable);

    // The text the digits show: the value text of value 0.
    virtual std::string GetDisplayText();
    // Each draws the character's image at its position; false when there is
    // no such position.
    virtual bool DrawDigit(GPort* port, long index, unsigned char c);
    virtual bool DrawDecimal(GPort* port, long index, unsigned char c);

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    static GDigit PositionAt(const std::vector<GDigit>& positions, long index);
    // The tile column of a character image: 1 while disabled.
    long CharacterColumn() const;
    bool DrawCharacter(GPort* port, const GDigit& position, long imageId);
    // The characters left of the point; true when one of them is a digit.
    bool DrawDigits(GPort* port, const std::string& text, size_t point);
    void DrawDecimals(GPort* port, const std::string& text, size_t point);
    // The size one character image of the set takes; false when the set
    // has no image to measure.
    bool CharacterSize(long imageBase, unsigned char highest, Point& size) const;
    // The index of the position under the point, tested from the last or
    // the first added; -1 for none.
    long FindPosition(const std::vector<GDigit>& positions, long imageBase, unsigned char highest,
                      const Point& point, bool lastFirst);
    // The position a drag part moves: the decimal of its index, else the
    // digit after the decimals; null for none.
    const GDigit* PositionForPart(long part) const;
    long DraggedValue(float swing) const;

    std::vector<GDigit> digits_;
    std::vector<GDigit> decimals_;
    unsigned char highestDigit_ = 0;
    unsigned char highestDecimal_ = 0;
    bool dragEditable_ = true;
};
