#pragma once
// A view that takes drops: the attachment that the root asks, in the order
// the targets were registered, whether a drag over the editor may drop on
// its view. It hands each step to its listeners in a GDrag (the types it
// takes, the test, enter, update, the drop, its end, the drag leaving) and
// highlights the view while a drag it accepted is over it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host.h"
#include "toolkit/drawing/drag_drop_attachments.h"
#include "toolkit/views/core/drag.h"
#include "toolkit/views/core/view.h"

class GPort;

class GDropTarget : public GDropAttachment {
public:
    using Info = platform::appkit::DragInfo;

    GDropTarget(long value, const char* name) : GDropAttachment(value, name) {}
    // Leaves the root's registry.
    ~GDropTarget() override;

    // The types the listeners take, in their order.
    std::vector<std::string> GetTypes();

    // The point is in root coordinates. Each answers the operation the
    // listeners allow (0 refuses); Perform answers whether they took the drop.
    uint32_t Test(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers);
    uint32_t Enter(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers);
    uint32_t Update(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers);
    bool Perform(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers);
    void Conclude();
    void Exit();

    // Redraws the owner view.
    void Invalidate();
    // The view whose attachment host holds this target; null when detached.
    GView* GetOwnerView() const;

protected:
    // While active, the view's drawing is replaced by the view drawn with
    // the highlight over it.
    void HandleMessage(long code, void* data) override;
    virtual void DrawHighlight(GPort* port);

private:
    friend class GBaseView;

    // The first type the target takes that the drag offers; empty for none.
    std::string ChooseType(const Info& info);
    GRP<GDrag> BuildDropDrag(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers,
                             const std::string& type);
    GRP<GDrag> StepWithData(GDrag::TTask task, const GGeoPoint<float>& point, const Info& info,
                            const GModifier& modifiers);
    void Send(GDrag& drag, GDrag::TTask task);

    GBaseView* registeredRoot_ = nullptr;
};
