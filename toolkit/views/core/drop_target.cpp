#include "toolkit/views/core/drop_target.h"

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/root_view.h"

GDropTarget::~GDropTarget() {
    if (registeredRoot_) registeredRoot_->RemoveDropTarget(this);
}

GView* GDropTarget::GetOwnerView() const { return dynamic_cast<GView*>(GetHost()); }

void GDropTarget::Send(GDrag& drag, GDrag::TTask task) {
    drag.SetTask(task);
    GChangeMessage message(GetValue());
    message.SetDataReference(&drag, 0, GDrag::kDragMessageKind);
    GetSender().Notify(message);
}

std::vector<std::string> GDropTarget::GetTypes() {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskNone);
    Send(*drag, GDrag::kTaskGetTypes);
    return {drag->GetTypes().begin(), drag->GetTypes().end()};
}

std::string GDropTarget::ChooseType(const Info& info) {
    for (const std::string& type : GetTypes())
        if (info.data.count(type)) return type;
    return {};
}

GRP<GDrag> GDropTarget::BuildDropDrag(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers,
                                      const std::string& type) {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskNone);
    drag->SetLocation(point);
    drag->SetOperation(info.sourceOperations);
    drag->SetModifiers(modifiers);
    drag->SetData(type, info.data.at(type));
    return drag;
}

GRP<GDrag> GDropTarget::StepWithData(GDrag::TTask task, const GGeoPoint<float>& point, const Info& info,
                                     const GModifier& modifiers) {
    const std::string type = ChooseType(info);
    if (type.empty()) return {};
    GRP<GDrag> drag = BuildDropDrag(point, info, modifiers, type);
    Send(*drag, task);
    return drag;
}

uint32_t GDropTarget::Test(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers) {
    GView* view = GetOwnerView();
    if (!view || view->GetVisibility() != 2) return 0;
    const GGeoRect<float>& frame = view->GetFrame();
    if (frame.IsEmpty()) return 0;
    if (point.x < frame.left || point.x >= frame.right || point.y < frame.top || point.y >= frame.bottom) return 0;
    GRP<GDrag> drag = StepWithData(GDrag::kTaskTest, point, info, modifiers);
    return drag ? drag->GetOperation() : 0;
}

uint32_t GDropTarget::Enter(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers) {
    GRP<GDrag> drag = StepWithData(GDrag::kTaskEnter, point, info, modifiers);
    if (!drag) return 0;
    SetActive(true);
    Invalidate();
    return drag->GetOperation();
}

uint32_t GDropTarget::Update(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers) {
    GRP<GDrag> drag = StepWithData(GDrag::kTaskUpdate, point, info, modifiers);
    return drag ? drag->GetOperation() : 0;
}

bool GDropTarget::Perform(const GGeoPoint<float>& point, const Info& info, const GModifier& modifiers) {
    GRP<GDrag> drag = StepWithData(GDrag::kTaskPerform, point, info, modifiers);
    return drag && drag->IsAccepted();
}

void GDropTarget::Conclude() {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskNone);
    Send(*drag, GDrag::kTaskConclude);
    SetActive(false);
    Invalidate();
}

void GDropTarget::Exit() {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskNone);
    Send(*drag, GDrag::kTaskExit);
    SetActive(false);
    Invalidate();
}

void GDropTarget::Invalidate() {
    if (GView* view = GetOwnerView()) view->Invalidate();
}

void GDropTarget::HandleMessage(long code, void* data) {
    const bool highlight = code == kViewWillDraw && IsActive() && data;
    if (highlight) DrawHighlight(static_cast<GPort*>(data));
    SetPassThrough(!highlight);
}

void GDropTarget::DrawHighlight(GPort* port) {
    GView* view = GetOwnerView();
    if (!view) return;
    GPortSaver saved(port);
    view->Draw(port);
    const GGeoRect<float> bounds = view->GetBounds();
    const GGeoRect<float> area{bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1};
    port->Fill().Assign(GetFill());
    port->Line().Assign(GetLine());
    port->FillRect(area);
    if (GetLine().GetLineWidth() > 0) port->FrameRect(area);
}
