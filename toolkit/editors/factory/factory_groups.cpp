// The factory's context menus, radio groups and view switches.

#include <new>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/views/controls/bitmap_group.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/sync_control_value.h"
#include "toolkit/views/controls/value_changer.h"
#include "toolkit/views/controls/view_switch.h"
#include "toolkit/views/core/drop_target.h"
#include "toolkit/views/core/root_view.h"

using factory_views::Make;

GContextMenu* GCreate::CreateContextMenu(long id, long parameter, GView* view, long option1, long option2,
                                         long option3) {
    if (!view) return nullptr;
    auto* menu = Make<GContextMenu>(view, id, option1 != 0, option2 != 0, option3 != 0);
    if (parameter != 0) {
        RegisterControl(menu, id);
        BindContextMenu2(menu, id, parameter, 0);
    } else if (shell_) {
        // A menu without a parameter still tells the shell what was chosen.
        menu->AddListener(shell_);
    }
    return menu;
}

GContextMenu* GCreate::CreateContextMenu(long id, long parameter, GView* view, long x, long y, long w, long h,
                                         long option2, long option3) {
    GContextMenu* menu = CreateContextMenu(id, parameter, view, 0, option2, option3);
    if (menu)
        menu->AddHotArea({static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                          static_cast<float>(y + h)});
    return menu;
}

GDropTarget* GCreate::CreateDragDropAttachment(long id, GView* view, const char* name) {
    GCheckAlloc(shell_);
    if (!view) return nullptr;
    auto* target = GCheckAlloc(new (std::nothrow) GDropTarget(id, name));
    view->Attach(target, nullptr, true);
    if (GBaseView* root = view->GetRoot()) root->AddDropTarget(target);
    target->GetSender().AddListener(shell_);
    return target;
}

GControlGroup* GCreate::CreateRemoteGroup(long id, long parameter, std::initializer_list<long> memberIds) {
    return CreateRemoteGroup(id, parameter, std::vector<long>(memberIds));
}

GControlGroup* GCreate::CreateRemoteGroup(long id, long parameter, const std::vector<long>& memberIds) {
    auto* group = Make<GControlGroup>(parent_, id, static_cast<unsigned long>(id));
    // The members come first: they set the group's range, and the binding
    // takes the parameter's step only within it.
    for (long memberId : memberIds) group->AddControl(GetControl(memberId));
    RegisterAndBind2(group, id, parameter);
    group->ShowValue();
    return group;
}

GBitmapGroup* GCreate::CreateBitmapGroup(long id, long parameter, std::initializer_list<TBitmapMember> members) {
    constexpr long kGroupValues = 100;
    auto* group = Make<GBitmapGroup>(parent_, id, id, kGroupValues);
    for (const TBitmapMember& member : members)
        group->AddSlave(GetControl(member.controlId), member.valueId, member.clearMask);
    RegisterAndBind2(group, id, parameter);
    return group;
}

GViewSwitch* GCreate::CreateViewSwitch(long id, long parameter, std::initializer_list<std::pair<long, GView*>> views) {
    auto* viewSwitch = Make<GViewSwitch>(parent_, id, id);
    for (const auto& [value, view] : views) viewSwitch->AddView(value, view);
    RegisterAndBind2(viewSwitch, id, parameter);
    return viewSwitch;
}

std::unique_ptr<GSyncControlValue> GCreate::CreateSyncControlValue(std::initializer_list<TSyncEntry> entries) {
    auto sync = std::make_unique<GSyncControlValue>();
    for (const TSyncEntry& entry : entries) {
        if (entry.control) sync->AddControl(entry.control, entry.valueId, entry.flags);
    }
    return sync;
}

GValueChanger* GCreate::CreateValueChanger(long sourceId, long targetId, long value, long valueId) {
    GControl* source = GetControl(sourceId);
    // The changer lives in its source's view tree; without one it would
    // belong to nothing.
    if (!source) return nullptr;
    GControl* target = GetControl(targetId);
    auto* changer = Make<GValueChanger>(source, target, value, valueId);
    if (target) source->GetValueSender().SetListener(changer);
    return changer;
}
