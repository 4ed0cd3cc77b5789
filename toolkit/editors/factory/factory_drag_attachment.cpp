// The factory's drag source: what lets the user drag something out of an
// editor view. The shell hears it, so that the plug-in can hand over the
// data when a drag starts.

#include <new>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/core/drag_source.h"
#include "toolkit/views/core/root_view.h"

GDragSource* GCreate::CreateDragAttachment(long id, GView* view, const char* name, long kind) {
    GCheckAlloc(shell_);
    if (!view) return nullptr;
    auto* source = GCheckAlloc(new (std::nothrow) GDragSource(id, name));
    source->SetTriggerMessage(kind);
    view->Attach(source, nullptr, true);
    if (GBaseView* root = view->GetRoot()) root->AddDragSource(source);
    source->GetSender().AddListener(shell_);
    return source;
}
