// Building, showing, hiding and tearing down the editor, and its idle work.

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/appkit/controls.h"
#include "platform/appkit/toolkit_host_view.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"

namespace appkit = platform::appkit;

namespace {

// The status of the exception being handled: a build or an open that fails
// answers it and leaves no half-built editor behind.
long FailureStatus() {
    try {
        throw;
    } catch (const GResException&) {
        return CEditorShellBasis::kEditorMissingResource;
    } catch (const std::bad_alloc&) {
        return CEditorShellBasis::kEditorNoMemory;
    } catch (...) {
        return CEditorShellBasis::kEditorFailed;
    }
}

}  // namespace

long CEditorShellBasis::CreateEditor() {
    try {
        return BuildRoot();
    } catch (...) {
        return Fail(FailureStatus());
    }
}

long CEditorShellBasis::OpenEditor(void* parentView, long option) {
    try {
        return BuildAndOpen(static_cast<appkit::ToolkitHostView*>(parentView), option);
    } catch (...) {
        return Fail(FailureStatus());
    }
}

long CEditorShellBasis::BuildRoot() {
    if (GetEditorSize().width == 0) return 0;
    status_ = 0;
    if (attached_) DetachFromHost();
    TearDownEditor();
    controls_.reset(GCheckAlloc(new (std::nothrow) GControl*[static_cast<size_t>(controlCount_)]));
    std::fill_n(controls_.get(), controlCount_, nullptr);

    GView::TInfo info;
    info.Set(0, 0, 0, width_, height_, false, true, false, false, false, false);
    root_.reset(GCheckAlloc(new GBaseView(info)));
    root_->SetVisibility(0, false);
    BuildEditor();
    CreateBackgroundAlias();
    root_->Open(true, false, true);
    BindControls();
    status_ = 0;
    return 1;
}

long CEditorShellBasis::BuildAndOpen(appkit::ToolkitHostView* host, long option) {
    backgroundId_ = option;
    const bool created = !root_;
    if (created) {
        CreateEditor();
        if (!root_) return status_;
    }
    GCheckAlloc(host);
    if (GetEditorSize().width != 0) ShowInHost(host);
    EditorOpened();
    UpdateControls();
    root_->Show(true);
    root_->SetPulseCallback(&IdleThunk, this);
    root_->SetQueryCallback(&QueryThunk, this);
    if (created) {
        const bool rootActive = root_->GetActiveState() == 2;
        if (active_ && rootActive)
            ActivateEditor();
        else if (!active_ && !rootActive)
            DeactivateEditor();
    }
    return kEditorOpened;
}

void CEditorShellBasis::ShowInHost(appkit::ToolkitHostView* host) {
    if (attached_ && GetHostView() != host) DetachFromHost();
    // At the size the editor stands at now: an editor that resized itself
    // opens again at that size, not the one it was built at.
    const GGeoRect<float> frame = root_->GetFrame();
    host->setFrame({{0, 0}, {static_cast<double>(frame.Width()), static_cast<double>(frame.Height())}});
    root_->AttachToHost(host);
    attached_ = true;
}

long CEditorShellBasis::Fail(long status) {
    try {
        DetachFromHost();
    } catch (...) {
    }
    TearDownEditor();
    status_ = status;
    return status;
}

long CEditorShellBasis::CloseEditor() {
    try {
        EditorClosing();
        const long result = status_;
        if (root_) root_->SetVisibility(0, false);
        if (attached_) {
            // Hidden, not destroyed: the next open shows these widgets again.
            DetachFromHost();
        } else {
            TearDownEditor();
        }
        return root_ ? result : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

appkit::ToolkitHostView* CEditorShellBasis::GetHostView() const { return root_ ? root_->GetView() : nullptr; }

void CEditorShellBasis::DetachFromHost() {
    attached_ = false;
    // The indicator stays with the host view that owns it.
    if (busyIndicator_ && GetHostView()) busyIndicator_->setHidden(true);
    busyIndicator_ = nullptr;
    if (!root_) return;
    root_->SetPulseCallback(nullptr, nullptr);
    root_->SetQueryCallback(nullptr, nullptr);
    root_->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

void CEditorShellBasis::TearDownEditor() {
    controlMap_.clear();
    DetachAll(false);
    // The widgets end their edits as they go; the shell no longer takes
    // those messages.
    StopListeningToControls();
    root_.reset();
    controls_.reset();
}

void CEditorShellBasis::StopListeningToControls() {
    const std::vector<GSender*> senders = GetSenders();
    for (GSender* sender : senders) sender->RemoveListener(this);
}

long CEditorShellBasis::RunWithEditor(long a, long b, long c) {
    try {
        if (root_) return EditorOperation(a, b, c);
        if (CreateEditor() != 1 || !root_) return 0;
        EditorOpened();
        root_->Show(false);
        const long result = EditorOperation(a, b, c);
        root_->SetVisibility(0, false);
        CloseEditor();
        return result;
    } catch (const std::exception&) {
        return 0;
    }
}

void CEditorShellBasis::IdleThunk(void* shell) { static_cast<CEditorShellBasis*>(shell)->EditorIdle(); }

long CEditorShellBasis::QueryThunk(void* shell) { return static_cast<CEditorShellBasis*>(shell)->RootQuery(); }

void CEditorShellBasis::EditorIdle() {
    if (!IsEditorVisible() || !IsInitialised()) return;
    if (ControlsNeedRefresh()) UpdateControls();
    IdleHook();
    root_->RunUpdate();
}
