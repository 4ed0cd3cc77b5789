#include "plugins/modulation-pitch/link_group.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"

namespace {

constexpr uint32_t kLinkedFlags = kCtrlWatched | kCtrlDriven;

}  // namespace

CDEPLinkGroup::CDEPLinkGroup(CPlugInShell* shell, long capacity, bool sameValue)
    : CDEPDependency(shell), sameValue_(sameValue), capacity_(capacity > 0 ? capacity : 0) {
    members_.reserve(static_cast<size_t>(capacity_));
    captured_.reserve(static_cast<size_t>(capacity_));
}

CDEPLinkGroup::~CDEPLinkGroup() {
    for (long index : members_)
        if (CCTRLController* controller = GetShell()->GetController(index)) controller->RemoveDependency(this);
}

long CDEPLinkGroup::Slot(long index) const {
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i] == index) return static_cast<long>(i);
    return -1;
}

void CDEPLinkGroup::Attach(long index) {
    CCTRLController* controller = GetShell()->GetController(index);
    if (!controller) return;
    controller->AddDependency(this, kDependAfterChange);
    controller->AddStateFlags(kLinkedFlags);
}

void CDEPLinkGroup::Detach(long index) {
    CCTRLController* controller = GetShell()->GetController(index);
    if (!controller) return;
    controller->RemoveDependency(this);
    controller->ClearStateFlags(kLinkedFlags);
}

bool CDEPLinkGroup::AddMember(long index) {
    if (IsMember(index)) return true;
    if (static_cast<long>(members_.size()) >= capacity_) return false;
    members_.push_back(index);
    captured_.push_back(0.0f);
    if (enabled_) Attach(index);
    CaptureValues();
    return true;
}

void CDEPLinkGroup::RemoveMember(long index) {
    const long slot = Slot(index);
    if (slot < 0) return;
    members_.erase(members_.begin() + slot);
    captured_.erase(captured_.begin() + slot);
    Detach(index);
    CaptureValues();
}

void CDEPLinkGroup::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled_) CaptureValues();
}

void CDEPLinkGroup::CaptureValues() {
    float first = 0.0f;
    for (size_t i = 0; i < members_.size(); ++i) {
        CCTRLController* controller = GetShell()->GetController(members_[i]);
        if (!controller) return;
        if (i == 0) {
            first = controller->GetValue();
            captured_[i] = first;
        } else if (sameValue_) {
            controller->SetValue(first, kReasonUser, nullptr);
            captured_[i] = first;
        } else {
            captured_[i] = controller->GetValue();
        }
    }
}

float CDEPLinkGroup::GetOffset(long index, long otherIndex) const {
    const long a = Slot(index), b = Slot(otherIndex);
    if (sameValue_ || a < 0 || b < 0) return 0.0f;
    return captured_[a] - captured_[b];
}

void CDEPLinkGroup::AfterChange(long index, long, long reason) {
    const long changed = Slot(index);
    if (!enabled_ || reason > kReasonCompleting || changed < 0) return;
    // While the shell reads a setting (or starts), every value is the
    // setting's own: a member reset to its default because a short setting
    // lacks it must not drag a loaded member along.
    if (GetShell()->GetBusyDepth() > 0) return;
    CCTRLController* source = GetShell()->GetController(index);
    if (!source) return;
    const float value = source->GetValue();
    for (size_t i = 0; i < members_.size(); ++i) {
        if (static_cast<long>(i) == changed) continue;
        CCTRLController* member = GetShell()->GetController(members_[i]);
        if (!member) return;
        const float offset = sameValue_ ? 0.0f : captured_[i] - captured_[changed];
        member->SetValue(value + offset, reason, this);
    }
}
