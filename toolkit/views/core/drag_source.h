#pragma once
// A view that can be dragged from: on its trigger message (a press, a long
// click or a drag; a long click always) the attachment asks its listeners
// for the data; when they give some, it draws the drag image from the view
// and leaves the drag with the root, which hands it to the host after the
// press has been dispatched.

#include "toolkit/drawing/drag_drop_attachments.h"
#include "toolkit/views/core/drag.h"
#include "toolkit/views/core/view.h"

class GDragSource : public GDragAttachment {
public:
    GDragSource(long value, const char* name) : GDragAttachment(value, name) {}
    // Leaves the root's registry.
    ~GDragSource() override;

    // The view whose attachment host holds this source; null when detached.
    GView* GetOwnerView() const;

protected:
    void HandleMessage(long code, void* data) override;

private:
    friend class GBaseView;

    void StartDrag(GView& view, GBaseView& root);
    // The view as it looks, under the attachment's fill and line, faded,
    // scaled once by the drag-image scale.
    GRP<GImage> MakeDragImage(GView& view);

    GBaseView* registeredRoot_ = nullptr;
};
