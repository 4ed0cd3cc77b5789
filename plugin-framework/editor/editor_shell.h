#pragma once
// A built-in plug-in with its own toolkit editor. On top of the plug-in
// shell it keeps the editor's size and control table, the root view with
// its background image, the binding of controls to parameter controllers,
// and it turns the controls' change messages into parameter changes. The
// editor is built once and kept while it is hidden, so that opening it
// again shows the same widgets; the second close (or the destructor) tears
// it down. The host view that the application passes to OpenEditor is a
// window layer toolkit host view; the root view draws into it while the
// editor is shown and the host's pulse runs EditorIdle.
//
// A plug-in sets its size in InitPlugIn (SetEditorSize), lays its widgets
// out in BuildEditor on a background from CreateBackground and registers
// every control under its id (RegisterControl). Control ids 0 to 6 are
// the shell's own (3 is the background's drag alias, a context menu the
// shell puts on the background after BuildEditor); parameter controls use
// ids from 7. Main thread only: the audio
// side reaches the editor only through the controllers' changed marks.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plugin-framework/plugin_shell.h"
#include "toolkit/foundation/change_message.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/sender.h"

class CCTRLController;
class GBaseView;
class GControl;
class GValue;
class GImageView;
class GMenu;
class GView;

namespace platform::appkit {
class ProgressIndicator;
class ToolkitHostView;
}

class CEditorShellBasis : public CPlugInShell, public GSender, public GListener {
public:
    // Answers of OpenEditor and of the last build (GetEditorStatus).
    enum EditorStatus : long {
        kEditorOpened = 1,
        kEditorNoMemory = 2,
        kEditorMissingResource = 3,
        kEditorFailed = 4,
    };
    // Control ids below this one are the shell's own.
    static constexpr long kFirstParameterControl = 7;
    // The id of the background's drag alias.
    static constexpr long kDragAliasControl = 3;
    // A message under this id reaches ControlsUpdated but not OnCustomMessage.
    static constexpr long kQuietCustomId = 4711;
    // The background image view's id is the background id plus this.
    static constexpr long kBackgroundViewOffset = 4;

    CEditorShellBasis(const char* longName, const char* shortName, const char* altName, long variant);
    ~CEditorShellBasis() override;

    // The editor's size in pixels and the number of control ids.
    void SetEditorSize(long width, long height, long controlCount);
    long GetControlCount() const { return controlCount_; }
    // The control table exists from the start of a build until the editor
    // is torn down.
    bool HasControlTable() const { return controls_ != nullptr; }
    // The control registered under the id; null without a table or for an
    // id beyond it.
    GControl* GetControl(unsigned long id) const;
    // Stores the control under its id; GSystemException for an id beyond
    // the table (or without one). The root view owns the control.
    void RegisterControl(GControl* control, long id);

    // The background picture of that name from the resource bundles, placed
    // at the background origin in the root view with id `id` + 4.
    // GSystemException without a root view, GResException for a name no
    // bundle holds.
    GImageView* CreateBackground(const char* imageName, long option, long unused, long id);
    GImageView* CreateBackground(const GResFormatImagePNG* record, long option, long unused, long id);

    // 1 while the editor is attached to a host view, shown and not empty.
    long IsEditorVisible() const;
    bool HasRootView() const { return root_ != nullptr; }
    bool HasBackground() const;
    GBaseView* GetRootView() const { return root_.get(); }
    // The parameter of the control under a point of the root view (its first
    // value's), 0 when no control is there.
    long GetParameterAtPoint(long x, long y);
    // The host view the editor is shown in; null while it is hidden or
    // after the host view went away.
    platform::appkit::ToolkitHostView* GetHostView() const;
    long GetEditorStatus() const { return status_; }
    bool IsEditorActive() const { return active_; }
    // The last control message handled.
    const GChangeMessage& GetLastMessage() const { return lastMessage_; }

    // A 20 x 20 busy indicator at (x, y) in the host view, hidden until
    // BeginBusy; made once. False while the editor is in no host view.
    bool CreateBusyIndicator(long x, long y);
    platform::appkit::ProgressIndicator* GetBusyIndicator() const { return busyIndicator_; }
    // The plug-in shell's busy count, and the indicator shown and moving
    // while busy, hidden again at the end.
    void BeginBusy();
    void EndBusy();
    // An alert in front of the editor's window, its title, message and
    // button looked up in the "Localizable" table ("" for a missing key).
    // Option 2 marks it critical. Answers the button pressed.
    virtual long ShowAlert(const char* titleKey, const char* messageKey, long option);

    // Refreshes the controls of every changed controller; true when any
    // control was refreshed.
    bool UpdateControls();
    // Lists every parameter control under the parameters its values are
    // bound to.
    void BindControls();
    // The controls bound to a parameter (empty when none).
    std::vector<GControl*> GetBoundControls(long index) const;
    // Fills the menu with one line per step of the controller, up to the
    // first step without a text; the step is the line's command.
    static void RebuildMenu(GMenu& menu, CCTRLController& controller);

    // ---- The plug-in shell's editor entries ----
    long HasEditor() override;
    TEditorSize GetEditorSize() override;
    // `parentView` is the platform::appkit::ToolkitHostView to show the
    // editor in. Answers 1, the build's status (0 without an editor size)
    // or 2, 3 or 4 when building or opening failed.
    long OpenEditor(void* parentView, long option) override;
    void SetEditorFactor(float factor) override;
    float GetEditorFactor() override;
    long CloseEditor() override;
    void ActivateEditor() override;
    void DeactivateEditor() override;
    long RunWithEditor(long a, long b, long c) override;

    // ---- GListener: the controls' messages ----
    void Message(GChangeMessage& message) override { OnControlMessage(message); }

    // ---- Hooks ----
    // Builds the root view and runs BuildEditor; 0 without an editor size.
    virtual long CreateEditor();
    virtual void OnControlMessage(GChangeMessage& message);
    virtual void EditorDeactivated() {}
    virtual void EditorActivated() {}
    virtual long EditorOperation(long, long, long) { return 0; }
    virtual void OnCustomMessage(long id, long valueId, long value) { OnCustomMessage2(valueId, id, value); }
    virtual void OnCustomMessage2(long, long, long) {}
    virtual void BuildEditor() = 0;
    // Before the first refresh of an opened editor.
    virtual void EditorOpened() {}
    // First thing of CloseEditor.
    virtual void EditorClosing() {}
    // (index, 0) for every parameter whose controls were refreshed, (0, id)
    // after every control message.
    virtual void ControlsUpdated(long, long) {}
    // On the host's pulse while the editor is shown.
    virtual void EditorIdle();
    virtual void IdleHook() {}
    // What the root view's query answers: RootQuery2's answer, 0 by default.
    virtual long RootQuery() { return RootQuery2(); }
    virtual long RootQuery2() { return 0; }
    virtual long ResetParameterFromControl(long index, long controlId, long valueId);
    virtual void ResetParameterToDefault(long index, long controlId, long valueId);
    // A control whose value is a list the plug-in keeps: its selection, its
    // items and each item's state.
    virtual bool HasList(long) { return false; }
    virtual long GetListSelection(long) { return 0; }
    virtual std::set<std::string> GetListItems(long) { return {}; }
    virtual long GetListItemState(long, const std::string&) { return 0; }
    // A control whose value the plug-in answers itself, by the value's kind.
    virtual bool HasCustomValue(long) { return false; }
    virtual std::set<std::string> GetCustomItems(long) { return {}; }
    virtual long GetCustomLong(long, GValue*) { return 0; }
    virtual bool GetCustomBool(long, GValue*) { return false; }
    virtual bool GetCustomBool2(long, GValue*) { return false; }
    virtual long GetCustomByte(long, GValue*) { return 0; }
    virtual void CustomAction(long) {}
    virtual void CustomAction2(long) {}

private:
    using ControlMap = std::map<long, std::vector<GControl*>>;

    // ---- Building and showing ----
    long BuildRoot();
    long BuildAndOpen(platform::appkit::ToolkitHostView* host, long option);
    void ShowInHost(platform::appkit::ToolkitHostView* host);
    // Ends a failed build or open: nothing of the editor is kept.
    long Fail(long status);
    void DetachFromHost();
    void TearDownEditor();
    void StopListeningToControls();
    static void IdleThunk(void* shell);
    static long QueryThunk(void* shell);
    // The background's drag alias: a context menu of the background under
    // id 3 that tells the shell when it opens and what was chosen.
    void CreateBackgroundAlias();

    // ---- Binding ----
    // The parameter a control's value stands for: its parameter id, else
    // its linked parameter id when the first names no parameter.
    long BoundParameter(const GControl& control, long valueId);
    // The parameter whose changes a control's value shows: its parameter
    // id alone; 0 when that names no parameter.
    long RefreshedParameter(const GControl& control, long valueId);
    bool IsParameterIndex(long index);
    void RefreshControl(GControl& control, CCTRLController& controller, long index);
    void RefreshValue(GControl& control, CCTRLController& controller, long valueId);

    // ---- Messages ----
    void HandleListValue(const GChangeMessage& message);
    void HandleCustomValue(const GChangeMessage& message);
    void HandleEditNotice(const GChangeMessage& message);
    void HandleParameterControl(const GChangeMessage& message);
    bool IsParameterControlId(long id) const { return id >= kFirstParameterControl && id < controlCount_; }
    long ReasonFor(const CCTRLController& controller, bool final) const;

    long width_ = 0;
    long height_ = 0;
    long status_ = 0;
    long backgroundLeft_ = 0;
    long backgroundTop_ = 0;
    long controlCount_ = 0;
    long backgroundId_ = 0;
    bool active_ = false;
    ControlMap controlMap_;
    std::unique_ptr<GControl*[]> controls_;
    std::unique_ptr<GBaseView> root_;
    // Shown by OpenEditor and not closed since: the next close hides the
    // editor and keeps it.
    bool attached_ = false;
    GChangeMessage lastMessage_{0};
    // Owned by the host view it was made in; forgotten when the editor
    // leaves that view.
    platform::appkit::ProgressIndicator* busyIndicator_ = nullptr;
};
