#pragma once
// The two attachments through which a view takes part in drag and drop:
// GDragAttachment starts a drag with a drag image, GDropAttachment
// highlights the view while something is dragged over it and takes the
// drop. Here they are built with the look of the highlight and of the drag
// image; how they answer mouse and drag messages belongs to the views.

#include <cstdint>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/foundation/attachment_host.h"
#include "toolkit/foundation/sender.h"

// What both attachments hold: a sender for their listeners, the line and
// fill they draw with, a value and a name.
class GDragDropAttachment : public GAttachment {
public:
    // Before the listeners go, each is told once that the sender goes.
    ~GDragDropAttachment() override;

    GSender& GetSender() { return sender_; }
    GILine& GetLine() { return line_; }
    GIFill& GetFill() { return fill_; }
    long GetValue() const { return value_; }
    const std::string& GetName() const { return name_; }
    // The message filter and the pass-through flag of the attachment: every
    // code, let through. Nothing is handled until the views give the
    // attachment its behaviour, so a view that carries one acts as before.
    int32_t GetFirstWord() const { return static_cast<int32_t>(GetMessageFilter()); }
    int32_t GetSecondWord() const { return GetPassThrough() ? 1 : 0; }

protected:
    // A null name leaves it empty.
    GDragDropAttachment(long value, const char* name);

private:
    GSender sender_;
    GILine line_;
    GIFill fill_;
    int32_t value_;
    std::string name_;
};

class GDropAttachment : public GDragDropAttachment {
public:
    // Highlight: a two-pixel white line at alpha 150 over a white fill at
    // alpha 40.
    GDropAttachment(long value, const char* name);
    uint8_t GetFlags() const { return flags_; }
    // Bit 0: something is dragged over the view now (it is highlighted).
    bool IsActive() const { return (flags_ & 0x1) != 0; }

protected:
    void SetActive(bool active) { flags_ = active ? (flags_ | 0x1) : (flags_ & ~0x1); }

private:
    uint8_t flags_ = 0;
};

class GDragAttachment : public GDragDropAttachment {
public:
    // The message that starts a drag.
    static constexpr int32_t kStartDragMessage = -1022;

    // Drag image: no line, a white fill at alpha 50.
    GDragAttachment(long value, const char* name);
    float GetScale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    // Where the drag image's top-left corner lies against the view's.
    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    void SetOffset(float x, float y) { offsetX_ = x, offsetY_ = y; }
    int32_t GetMessage() const { return message_; }
    // The press (-1021), long click (-1022) or drag (-1023) that starts a
    // drag; any other code means the long click. True when it changed.
    bool SetTriggerMessage(long code);
    uint8_t GetFlags() const { return flags_; }
    // Bit 0: a drag was started and its press has not ended yet.
    bool IsActive() const { return (flags_ & 0x1) != 0; }

protected:
    void SetActive(bool active) { flags_ = active ? (flags_ | 0x1) : (flags_ & ~0x1); }

private:
    float scale_ = 1.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    int32_t message_ = kStartDragMessage;
    uint8_t flags_ = 0;
};
