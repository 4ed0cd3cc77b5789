// The root's part of drag and drop: the registries of drop targets and drag
// sources, the choice of the target a drag over the editor goes to, and
// the hand-over of a prepared drag to the host.

#include <algorithm>

#include "toolkit/images/platform_image.h"
#include "toolkit/views/core/drag_source.h"
#include "toolkit/views/core/drop_target.h"
#include "toolkit/views/core/root_view.h"

namespace appkit = platform::appkit;

namespace {

template <typename T>
bool AddOnce(std::vector<T*>& registry, T* entry) {
    if (!entry) return false;
    if (std::find(registry.begin(), registry.end(), entry) == registry.end()) registry.push_back(entry);
    return true;
}

template <typename T>
bool RemoveEntry(std::vector<T*>& registry, T* entry) {
    const auto found = std::find(registry.begin(), registry.end(), entry);
    if (found == registry.end()) return false;
    registry.erase(found);
    return true;
}

}  // namespace

bool GBaseView::AddDropTarget(GDropTarget* target) {
    if (!AddOnce(dropTargets_, target)) return false;
    target->registeredRoot_ = this;
    RefreshDropRegistration();
    return true;
}

bool GBaseView::RemoveDropTarget(GDropTarget* target) {
    if (!RemoveEntry(dropTargets_, target)) return false;
    target->registeredRoot_ = nullptr;
    if (currentDropTarget_ == target) currentDropTarget_ = nullptr;
    RefreshDropRegistration();
    return true;
}

bool GBaseView::AddDragSource(GDragSource* source) {
    if (!AddOnce(dragSources_, source)) return false;
    source->registeredRoot_ = this;
    return true;
}

bool GBaseView::RemoveDragSource(GDragSource* source) {
    if (!RemoveEntry(dragSources_, source)) return false;
    source->registeredRoot_ = nullptr;
    return true;
}

bool GBaseView::RemoveAllDropTargets() {
    if (dropTargets_.empty()) return false;
    for (GDropTarget* target : dropTargets_) target->registeredRoot_ = nullptr;
    dropTargets_.clear();
    currentDropTarget_ = nullptr;
    RefreshDropRegistration();
    return true;
}

bool GBaseView::RemoveAllDragSources() {
    if (dragSources_.empty()) return false;
    for (GDragSource* source : dragSources_) source->registeredRoot_ = nullptr;
    dragSources_.clear();
    return true;
}

void GBaseView::ForgetDragAndDrop() {
    currentDrag_ = nullptr;
    for (GDropTarget* target : dropTargets_) target->registeredRoot_ = nullptr;
    for (GDragSource* source : dragSources_) source->registeredRoot_ = nullptr;
    dropTargets_.clear();
    dragSources_.clear();
    currentDropTarget_ = nullptr;
}

std::vector<std::string> GBaseView::GetDropTypes() {
    std::vector<std::string> types;
    for (GDropTarget* target : dropTargets_) {
        const std::vector<std::string> own = target->GetTypes();
        types.insert(types.end(), own.begin(), own.end());
    }
    return types;
}

void GBaseView::RefreshDropRegistration() {
    if (GetVisibility() == 2 && GetNativeHost().GetHost()) GetNativeHost().InstallDragAndDrop();
}

void GBaseView::SetVisibility(long state, bool redraw) {
    if (state == 2 && GetNativeHost().GetHost()) GetNativeHost().InstallDragAndDrop();
    GView::SetVisibility(state, redraw);
    if (state == 0) GetNativeHost().DeinstallDragAndDrop();
}

GBaseView::Point GBaseView::GetDraggingLocation(const appkit::DragInfo& info) const {
    Point location{static_cast<float>(info.location.x), static_cast<float>(info.location.y)};
    if (scale_ > 0) location = {location.x / scale_, location.y / scale_};
    return location;
}

uint32_t GBaseView::DragUpdate(const appkit::DragInfo& info) {
    const Point location = GetDraggingLocation(info);
    const GModifier modifiers(info.modifiers);
    GDropTarget* previous = currentDropTarget_;
    currentDropTarget_ = nullptr;
    // A copy: a listener may change the registry while it is told.
    const std::vector<GDropTarget*> targets = dropTargets_;
    for (GDropTarget* target : targets) {
        const uint32_t operation = target->Test(location, info, modifiers);
        if (operation == 0) continue;
        if (target == previous) {
            target->Update(location, info, modifiers);
        } else {
            if (previous) previous->Exit();
            target->Enter(location, info, modifiers);
        }
        currentDropTarget_ = target;
        return operation;
    }
    if (previous) previous->Exit();
    return 0;
}

void GBaseView::DragExit() {
    if (currentDropTarget_) currentDropTarget_->Exit();
    currentDropTarget_ = nullptr;
}

void GBaseView::DragConclude() {
    if (currentDropTarget_) currentDropTarget_->Conclude();
    currentDropTarget_ = nullptr;
}

bool GBaseView::DragPerform(const appkit::DragInfo& info) {
    if (!currentDropTarget_) return false;
    return currentDropTarget_->Perform(GetDraggingLocation(info), info, GModifier(info.modifiers));
}

void GBaseView::StartPendingDrag() {
    if (!currentDrag_) return;
    const GRP<GDrag> drag = currentDrag_;
    currentDrag_ = nullptr;
    appkit::ToolkitHost* host = GetNativeHost().GetHost();
    if (!host) return;
    appkit::DragStart start;
    start.data = drag->GetAllData();
    const float scale = scale_ > 0 ? scale_ : 1.0f;
    start.imagePosition = {drag->GetImagePosition().x * scale, drag->GetImagePosition().y * scale};
    const GRP<GImage>& image = drag->GetImage();
    if (const GPlatformImage* platformImage = image ? image->GetCGImage() : nullptr) {
        const GPlatformImageLayout& layout = platformImage->GetLayout();
        start.image.width = layout.width;
        start.image.height = layout.height;
        start.image.rowBytes = layout.rowBytes;
        start.image.format = layout.colourSpace == GPlatformImageLayout::ColourSpace::Gray
                                 ? appkit::PixelRows::Format::grey
                                 : appkit::PixelRows::Format::argb;
        start.image.bottomUp = layout.rowsBottomUp;
        start.image.data = layout.data;
    }
    host->startDrag(start);
}
