#include "plugin-framework/editor/editor_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

CEditorShellBasis::CEditorShellBasis(const char* longName, const char* shortName, const char* altName, long variant)
    : CPlugInShell(longName, shortName, altName, variant) {}

CEditorShellBasis::~CEditorShellBasis() {
    // The widgets go while the shell can still take their last messages;
    // a toolkit failure on the way must not keep the rest from going.
    try {
        DetachFromHost();
    } catch (const std::exception&) {
    }
    TearDownEditor();
}

void CEditorShellBasis::SetEditorSize(long width, long height, long controlCount) {
    width_ = width;
    height_ = height;
    controlCount_ = controlCount;
}

GControl* CEditorShellBasis::GetControl(unsigned long id) const {
    if (!controls_ || id >= static_cast<unsigned long>(std::max(controlCount_, 0L))) return nullptr;
    return controls_[id];
}

void CEditorShellBasis::RegisterControl(GControl* control, long id) {
    GThrowIf(!controls_ || id < 0 || id >= controlCount_);
    controls_[id] = control;
    // The shell hears every registered control.
    if (control) control->AddListener(this);
}

GImageView* CEditorShellBasis::CreateBackground(const char* imageName, long option, long, long id) {
    GThrowIf(!root_);
    backgroundId_ = id;
    const GRP<GImage> image = GImage::Create(imageName);
    GCheckAlloc(image.Get());
    GView::TInfo info;
    info.Set(id + kBackgroundViewOffset, backgroundLeft_, backgroundTop_, image->GetWidth(), image->GetHeight(), true,
             true, true, true, false, false);
    return GCheckAlloc(new GImageView(root_.get(), info, imageName, option != 0, GImageView::kCopyMode));
}

GImageView* CEditorShellBasis::CreateBackground(const GResFormatImagePNG* record, long option, long, long id) {
    GThrowIf(!root_);
    backgroundId_ = id;
    const GRP<GImage> image = GImage::CreateFromResource(record);
    GCheckAlloc(image.Get());
    GView::TInfo info;
    info.Set(id + kBackgroundViewOffset, backgroundLeft_, backgroundTop_, image->GetWidth(), image->GetHeight(), true,
             true, true, true, false, false);
    return GCheckAlloc(new GImageView(root_.get(), info, record, option != 0, GImageView::kCopyMode));
}

bool CEditorShellBasis::HasBackground() const {
    GView* found = nullptr;
    return root_ && root_->FindViewById(backgroundId_ + kBackgroundViewOffset, found) && found != nullptr;
}

long CEditorShellBasis::IsEditorVisible() const {
    return attached_ && GetHostView() != nullptr && root_ && root_->GetVisibility() == 2 && !root_->GetFrame().IsEmpty() ? 1 : 0;
}

long CEditorShellBasis::GetParameterAtPoint(long x, long y) {
    if (!root_) return 0;
    GView* hit = nullptr;
    if (!root_->FindViewAt({static_cast<float>(x), static_cast<float>(y)}, hit, false, false)) return 0;
    auto* control = dynamic_cast<GControl*>(hit);
    if (!control || control->GetValueCount() == 0) return 0;
    const long parameter = BoundParameter(*control, 0);
    return parameter > 0 ? parameter : 0;
}

long CEditorShellBasis::HasEditor() { return HasOwnEditorFlag() ? 1 : 0; }

TEditorSize CEditorShellBasis::GetEditorSize() {
    if (width_ <= 0 || height_ <= 0 || controlCount_ <= 0) return {};
    return {width_, height_};
}

void CEditorShellBasis::SetEditorFactor(float factor) {
    if (root_) root_->SetRootScaleValue(factor);
}

float CEditorShellBasis::GetEditorFactor() { return root_ ? root_->GetScale() : 1.0f; }

void CEditorShellBasis::ActivateEditor() {
    try {
        if (root_) root_->SetActiveState(2, true);
        EditorActivated();
        active_ = true;
    } catch (const std::exception&) {
    }
}

void CEditorShellBasis::DeactivateEditor() {
    try {
        if (root_) root_->SetActiveState(0, true);
        EditorDeactivated();
        active_ = false;
    } catch (const std::exception&) {
    }
}

long CEditorShellBasis::ResetParameterFromControl(long index, long controlId, long valueId) {
    if (index <= 0) return controlId;
    const long count = GetParameterCount();
    if (index >= count) return count;
    ResetParameterToDefault(index, controlId, valueId);
    return 0;
}

void CEditorShellBasis::ResetParameterToDefault(long index, long, long) {
    CCTRLController* controller = GetController(index);
    if (!controller) return;
    if (controller->GetStepCount() > 0)
        controller->SetValue(controller->GetDefault(), kReasonUser, nullptr);
    else
        controller->SetStep(0, kReasonUser, nullptr);
}
