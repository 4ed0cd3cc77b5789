#include "toolkit/drawing/drag_drop_attachments.h"

GDragDropAttachment::GDragDropAttachment(long value, const char* name) : value_(static_cast<int32_t>(value)) {
    if (name) name_ = name;
}

GDragDropAttachment::~GDragDropAttachment() { sender_.DetachAll(true); }

GDropAttachment::GDropAttachment(long value, const char* name) : GDragDropAttachment(value, name) {
    GetLine().SetColor(GRGB(150, 255, 255, 255));
    GetLine().SetWidth(2.0f);
    GetFill().SetColor(GRGB(40, 255, 255, 255));
}

GDragAttachment::GDragAttachment(long value, const char* name) : GDragDropAttachment(value, name) {
    GetLine().SetWidth(0.0f);
    GetFill().SetColor(GRGB(50, 255, 255, 255));
}

bool GDragAttachment::SetTriggerMessage(long code) {
    const int32_t trigger = code == -1021 || code == -1023 ? static_cast<int32_t>(code) : kStartDragMessage;
    if (trigger == message_) return false;
    message_ = trigger;
    return true;
}
