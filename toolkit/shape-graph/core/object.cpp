#include "toolkit/shape-graph/core/object.h"

#include <cmath>
#include <sstream>

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"

ZUZObject::ZUZObject(const std::string& name, ZUZObject* parent, long group, long id, ZUZGraphHost* control)
    : name_(name), id_(id), control_(control) {
    // A translucent white band framed in translucent black shows over any
    // graph.
    selectionLine_.SetColor(GRGB(100, 0, 0, 0));
    selectionLine_.SetWidth(1.0f);
    selectionFill_.SetColor(GRGB(100, 255, 255, 255));
    // Entered without a temporary reference: a refused entry must not take
    // the count of an object still under construction to zero.
    if (parent && !parent->FindChildById(id)) {
        parent->MarkNoChildNewest();
        parent->children_.emplace(Key{group, 1, id}, GRP<ZUZObject>(this));
        parent_ = parent;
    }
    if (parent && parent->control_) control_ = parent->control_;
}

ZUZObject::~ZUZObject() {
    ClearCoordSystems();
    ClearValueHandlers();
    ClearChildren();
    previousActiveTool_.Reset();
    activeTool_.Reset();
    RemoveAllTools();
}

bool ZUZObject::SetControl(ZUZGraphHost* control) {
    if (!control || control == control_) return false;
    control_ = control;
    return true;
}

bool ZUZObject::SetId(long id) { return ZUZ::SetAttribute(id_, id); }

std::string ZUZObject::GetDebugText() const {
    // The classic locale, so that the text reads the same in any locale.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    const ZUZCoPointXY position = GetCoPosition();
    text << name_ << ": ID[" << id_ << "], pos(" << position.x << ", " << position.y << ")";
    return text.str();
}

bool ZUZObject::IsVisible() const {
    if (parent_) return parent_->IsVisible();
    return control_ && control_->IsShown() && control_->HasFrame();
}

bool ZUZObject::IsEnabled() const {
    if (parent_) return parent_->IsEnabled();
    return control_ && control_->IsShown();
}

// Children.

std::map<ZUZObject::Key, GRP<ZUZObject>>::const_iterator ZUZObject::FindChildEntry(long id) const {
    for (auto entry = children_.begin(); entry != children_.end(); ++entry) {
        if (entry->first.third == id) return entry;
    }
    return children_.end();
}

void ZUZObject::MarkNoChildNewest() {
    std::vector<std::pair<Key, GRP<ZUZObject>>> newest;
    for (const auto& [key, child] : children_) {
        if (key.second != 0) newest.emplace_back(key, child);
    }
    for (auto& [key, child] : newest) {
        children_.erase(key);
        children_.emplace(Key{key.first, 0, key.third}, std::move(child));
    }
}

bool ZUZObject::AddChild(long group, long id, const GRP<ZUZObject>& child) {
    if (!child || FindChildById(id)) return false;
    const GRP<ZUZObject> held = child;  // keeps it alive while it leaves its old parent
    MarkNoChildNewest();
    if (held->parent_ && held->parent_ != this) held->parent_->RemoveChildById(id);
    children_.emplace(Key{group, 1, id}, held);
    held->SetParent(this);
    return true;
}

bool ZUZObject::RemoveChildById(long id) {
    const auto entry = FindChildEntry(id);
    if (entry == children_.end()) return false;
    std::set<const ZUZObject*> leaving;
    entry->second->CollectSubtree(leaving);
    ForgetInTreeTools(leaving);
    return TakeChildById(id);
}

bool ZUZObject::TakeChildById(long id) {
    const auto entry = FindChildEntry(id);
    if (entry == children_.end()) return false;
    const GRP<ZUZObject> child = entry->second;
    children_.erase(entry);
    Detach(*child);
    return true;
}

GRP<ZUZObject> ZUZObject::FindChildById(long id) const {
    const auto entry = FindChildEntry(id);
    return entry == children_.end() ? GRP<ZUZObject>() : entry->second;
}

bool ZUZObject::ActivateChild(long group, long id) {
    const GRP<ZUZObject> child = FindChildById(id);
    if (!child) return false;
    if (!children_.count(Key{group, 1, id})) {
        // Re-keying takes the child out for a moment; a drag that activated
        // it must still find it at the head of the active chain.
        const bool wasActive = activeChild_.Get() == child.Get();
        const bool wasPrevious = previousActiveChild_.Get() == child.Get();
        if (TakeChildById(id)) {
            const bool added = AddChild(group, id, child);
            if (added && wasActive) activeChild_ = child;
            if (added && wasPrevious) previousActiveChild_ = child;
            return added;
        }
    }
    if (parent_) parent_->ActivateChild(GetRP());
    return false;
}

bool ZUZObject::ActivateChild(const GRP<ZUZObject>& child) {
    if (!child) return false;
    for (const auto& [key, held] : children_) {
        if (held.Get() == child.Get()) return ActivateChild(key.first, key.third);
    }
    return ActivateChild(-1, -1);
}

bool ZUZObject::ClearChildren() {
    if (children_.empty()) return false;
    std::set<const ZUZObject*> leaving;
    for (const auto& [key, child] : children_) child->CollectSubtree(leaving);
    ForgetInTreeTools(leaving);
    auto released = std::move(children_);
    children_.clear();
    activeChild_.Reset();
    previousActiveChild_.Reset();
    for (auto& [key, child] : released) Detach(*child);
    return true;
}

void ZUZObject::Detach(ZUZObject& child) {
    if (activeChild_.Get() == &child) activeChild_.Reset();
    if (previousActiveChild_.Get() == &child) previousActiveChild_.Reset();
    if (child.parent_ != this) return;
    child.parent_ = nullptr;
    // A subtree taken out of a control no longer reaches it.
    child.SetTreeControl(nullptr);
}

void ZUZObject::ForgetInTreeTools(const std::set<const ZUZObject*>& leaving) const {
    const ZUZObject* root = this;
    while (root->parent_) root = root->parent_;
    root->ForgetInTools(leaving);
}

void ZUZObject::CollectSubtree(std::set<const ZUZObject*>& objects) const {
    objects.insert(this);
    for (const auto& [key, child] : children_) child->CollectSubtree(objects);
}

void ZUZObject::ForgetInTools(const std::set<const ZUZObject*>& leaving) const {
    for (const auto& [key, tool] : tools_) tool->RemoveObjects(leaving);
    for (const auto& [key, child] : children_) {
        if (leaving.count(child.Get()) == 0) child->ForgetInTools(leaving);
    }
}

bool ZUZObject::SetParent(ZUZObject* parent) {
    if (!ZUZ::SetAttribute(parent_, parent)) return false;
    if (parent && parent->control_ && parent->control_ != control_) SetTreeControl(parent->control_);
    return true;
}

void ZUZObject::SetTreeControl(ZUZGraphHost* control) {
    control_ = control;
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) child->SetTreeControl(control);
}

std::vector<GRP<ZUZObject>> ZUZObject::ChildrenBackToFront() const {
    std::vector<GRP<ZUZObject>> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& [key, child] : children_) snapshot.push_back(child);
    return snapshot;
}

std::vector<GRP<ZUZObject>> ZUZObject::ChildrenFrontToBack() const {
    std::vector<GRP<ZUZObject>> snapshot;
    snapshot.reserve(children_.size());
    for (auto entry = children_.rbegin(); entry != children_.rend(); ++entry) snapshot.push_back(entry->second);
    return snapshot;
}

bool ZUZObject::SetActiveChild(const GRP<ZUZObject>& child) {
    bool changed = false;
    if (child) changed = SetActiveTool({});
    if (child.Get() == activeChild_.Get()) return changed;
    previousActiveChild_ = activeChild_;
    activeChild_ = child;
    return true;
}

// Value handlers.

void ZUZObject::ForgetValuesOf(const ZUZValueHandler& handler) {
    GRP<ZUZValue> value;
    for (long index = 0; handler.GetValueRP(value, index); ++index) {
        if (value) value->RemoveObject(this);
    }
}

bool ZUZObject::SetValueHandler(long id, const GRP<ZUZValueHandler>& handler) {
    if (!handler) return false;
    GRP<ZUZValue> value;
    for (long index = 0; handler->GetValueRP(value, index); ++index) {
        if (value) value->AddObject(this);
    }
    const GRP<ZUZValueHandler> replaced = GetValueHandler(id);
    valueHandlers_[id] = handler;
    if (replaced && replaced.Get() != handler.Get()) ForgetValuesOf(*replaced);
    if (control_) {
        for (long index = 0; handler->GetValueRP(value, index); ++index) {
            if (value) value->Attach();
        }
    }
    return true;
}

GRP<ZUZValueHandler> ZUZObject::GetValueHandler(long id) const {
    const auto entry = valueHandlers_.find(id);
    return entry == valueHandlers_.end() ? GRP<ZUZValueHandler>() : entry->second;
}

bool ZUZObject::RemoveValueHandler(long id) {
    const GRP<ZUZValueHandler> removed = GetValueHandler(id);
    valueHandlers_.erase(id);
    if (removed) ForgetValuesOf(*removed);
    return true;
}

bool ZUZObject::ClearValueHandlers() {
    if (valueHandlers_.empty()) return false;
    auto removed = std::move(valueHandlers_);
    valueHandlers_.clear();
    for (const auto& [id, handler] : removed) ForgetValuesOf(*handler);
    return true;
}

bool ZUZObject::HasValueHandlerFor(long valueId) const {
    for (const auto& [id, handler] : valueHandlers_) {
        if (handler->HasValueId(valueId)) return true;
    }
    return false;
}

bool ZUZObject::SetSelected(bool selected) {
    bool changed = false;
    for (const auto& [id, handler] : std::map<long, GRP<ZUZValueHandler>>(valueHandlers_)) {
        changed |= !handler->SetSelected(selected).IsEmpty();
    }
    return changed;
}

GGeoRect<float> ZUZObject::ReadFromControl() {
    GGeoRect<float> redraw;
    for (const auto& [id, handler] : std::map<long, GRP<ZUZValueHandler>>(valueHandlers_)) {
        redraw |= handler->ReadFromControl();
    }
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) redraw |= child->ReadFromControl();
    return redraw;
}

// Coordinate systems.

bool ZUZObject::SetCoordSystem(long id, const GRP<ZUZCoordSystem>& system) {
    if (!system) return false;
    coordSystems_[id] = system;
    return true;
}

GRP<ZUZCoordSystem> ZUZObject::GetCoordSystem(long id) const {
    const auto entry = coordSystems_.find(id);
    return entry == coordSystems_.end() ? GRP<ZUZCoordSystem>() : entry->second;
}

bool ZUZObject::SetActiveCoordSystem(long id) {
    if (!coordSystems_.count(id) || id == activeCoordSystemId_) return false;
    activeCoordSystemId_ = id;
    return true;
}

bool ZUZObject::RemoveCoordSystem(long id) {
    coordSystems_.erase(id);
    return true;
}

bool ZUZObject::ClearCoordSystems() {
    if (coordSystems_.empty()) return false;
    coordSystems_.clear();
    return true;
}

GRP<ZUZCoordSystem> ZUZObject::GetParentCoordSystem() const {
    if (parent_) return parent_->GetActiveCoordSystem();
    return control_ ? control_->GetCoordSystem() : GRP<ZUZCoordSystem>();
}

// Tools.

bool ZUZObject::AddTool(long kind, long id, const GRP<ZUZTool>& tool, long mode) {
    if (!tool) return false;
    const long before = CountTools(kind);
    tool->SetOwner(this);
    tools_[Key{mode == kToolModeTop ? kToolModeTop : 0, kind, id}] = tool;
    return CountTools(kind) > before;
}

void ZUZObject::AddOverviewTool(long id, const GRP<ZUZTool>& tool, long mode) {
    if (AddTool(kToolOverview, id, tool, mode)) overviewToolId_ = id;
}

GRP<ZUZTool> ZUZObject::FindTool(long kind, long id, bool askParent) const {
    for (const auto& [key, tool] : tools_) {
        if (key.second == kind && key.third == id) return tool;
    }
    if (askParent && parent_) return parent_->FindTool(kind, id, true);
    return {};
}

long ZUZObject::CountTools(long kind) const {
    if (kind == -1) return static_cast<long>(tools_.size());
    long count = 0;
    for (const auto& [key, tool] : tools_) count += key.second == kind ? 1 : 0;
    return count;
}

ZUZObject::Key ZUZObject::GetToolKey(const GRP<ZUZTool>& tool) const {
    for (const auto& [key, held] : tools_) {
        if (held.Get() == tool.Get()) return key;
    }
    return Key{-1, -1, -1};
}

bool ZUZObject::RemoveTool(long kind, long id) {
    const long before = CountTools(kind);
    std::vector<GRP<ZUZTool>> removed;
    for (auto entry = tools_.begin(); entry != tools_.end();) {
        if (entry->first.second == kind && entry->first.third == id) {
            removed.push_back(entry->second);
            entry = tools_.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const GRP<ZUZTool>& tool : removed) {
        if (tool->GetOwner() == this) tool->SetOwner(nullptr);
    }
    return CountTools(kind) < before;
}

bool ZUZObject::RemoveAllTools() {
    if (tools_.empty()) return false;
    auto removed = std::move(tools_);
    tools_.clear();
    for (auto& [key, tool] : removed) {
        if (tool->GetOwner() == this) tool->SetOwner(nullptr);
    }
    return true;
}

std::vector<GRP<ZUZTool>> ZUZObject::ToolsInKeyOrder() const {
    std::vector<GRP<ZUZTool>> snapshot;
    snapshot.reserve(tools_.size());
    for (const auto& [key, tool] : tools_) snapshot.push_back(tool);
    return snapshot;
}

bool ZUZObject::SetDefaultToolId(long id) { return ZUZ::SetAttribute(defaultToolId_, id); }

bool ZUZObject::SetLink(long link) { return ZUZ::SetAttribute(link_, link); }

bool ZUZObject::SetActiveTool(const GRP<ZUZTool>& tool) {
    if (tool) SetActiveChild({});
    previousActiveTool_ = activeTool_;
    return ZUZ::SetAttribute(activeTool_, tool);
}

bool ZUZObject::SetPreviousActiveTool(const GRP<ZUZTool>& tool) { return ZUZ::SetAttribute(previousActiveTool_, tool); }

// Geometry.

GGeoRect<float> ZUZObject::SetCoPosition(const ZUZCoPointXY& position) {
    if (ZUZ::SetAttribute(coPosition_, position)) {
        UpdateValueRect();
        if (parent_) parent_->OnZUZChildMoved(GetRP());
    }
    return ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZObject::GetPxRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return ZUZ::PxRectEmpty;
    UpdateValueRect();
    return system->CoToPx(coRect_);
}

bool ZUZObject::StoreValueRect(const ZUZCoRectXY& rect) { return ZUZ::SetAttribute(coRect_, rect); }

bool ZUZObject::SetPxRect(const GGeoRect<float>& rect) {
    // NaN sides count as a change, as they never compare equal.
    const bool changed = ZUZ::SetAttribute(pxRect_, rect);
    for (const auto& [id, system] : coordSystems_) {
        system->SetPxSize({rect.right - rect.left, rect.bottom - rect.top});
    }
    return changed;
}

bool ZUZObject::SetPxTolerance(float tolerance) { return ZUZ::SetAttribute(pxTolerance_, tolerance); }
bool ZUZObject::SetDrawFlags(unsigned long flags) { return ZUZ::SetAttribute(drawFlags_, flags); }
bool ZUZObject::SetActionMode(long mode) { return ZUZ::SetAttribute(actionMode_, mode); }

ZUZCoRectXY ZUZObject::GetChildrenCoRect(const ZUZCoRectXY& within, bool visible, bool enabled, bool touched,
                                         bool clicked, bool selected) const {
    ZUZCoRectXY united = ZUZ::CoRectEmpty;
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) {
        if ((visible && !child->IsVisible()) || (enabled && !child->IsEnabled()) ||
            (touched && !child->IsTouched()) || (clicked && !child->IsClicked()) ||
            (selected && !child->IsSelected())) {
            continue;
        }
        child->UpdateValueRect();
        if (child->coRect_.Intersects(within)) united |= child->coRect_;
    }
    return united;
}

bool ZUZObject::FitToChildren() {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (children_.empty() || !system) return false;
    const ZUZCoRectXY range = system->GetRangeRect();
    const ZUZCoRectXY fit = GetChildrenCoRect(range, true, false, false, false, false) & range;
    const ZUZPxPoint size = system->GetPxSize();
    const double width = fit.x2 - fit.x1, height = std::abs(fit.y2 - fit.y1);
    // Children without extent leave the scale alone.
    bool changed = false;
    if (width != 0 && height != 0) changed |= system->SetScale({size.x / width, size.y / height});
    changed |= system->SetOrigin({fit.x1, fit.y1});
    return changed;
}

bool ZUZObject::InvalidatePxRect(const GGeoRect<float>& rect, long level) {
    if (!control_) return false;
    return control_->InvalidatePxRect(LocalToControl(rect), level);
}

// Walks.

GGeoRect<float> ZUZObject::Synchronize() {
    GGeoRect<float> redraw;
    if (RefreshGeometry()) redraw |= GetPxRect();
    for (const auto& [id, handler] : std::map<long, GRP<ZUZValueHandler>>(valueHandlers_)) {
        if (handler->Synchronize()) redraw |= GetPxRect();
    }
    for (const auto& [id, system] : std::map<long, GRP<ZUZCoordSystem>>(coordSystems_)) system->SyncValues();
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) redraw |= ChildToLocal(child->Synchronize());
    for (const GRP<ZUZTool>& tool : ToolsInKeyOrder()) redraw |= tool->UpdateValues();
    if (parent_) parent_->OnZUZChildSynchronized(GetRP());
    return redraw;
}

GGeoRect<float> ZUZObject::ShowTree(bool shown) {
    GGeoRect<float> redraw = OnZUZShow(shown);
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) redraw |= ChildToLocal(child->ShowTree(shown));
    for (const GRP<ZUZTool>& tool : ToolsInKeyOrder()) redraw |= tool->OnOwnerVisibilityChanged(shown);
    if (parent_) parent_->OnZUZChildShown(GetRP());
    return redraw;
}
