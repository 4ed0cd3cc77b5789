#pragma once
// Makes a group of a shell's controllers move together: when one member
// changes, every other member follows, keeping the offset between them that
// was captured when the group last changed its members (or, in same-value
// mode, taking the same value). Nothing follows while the shell reads a
// setting, so a loaded setting keeps each member's own value.

#include <vector>

#include "plugin-framework/dependency.h"

class CDEPLinkGroup : public CDEPDependency {
public:
    // GSysMemoryException for a null shell.
    CDEPLinkGroup(CPlugInShell* shell, long capacity, bool sameValue);
    ~CDEPLinkGroup() override;

    // False when the group is full; a member already in the group stays
    // once and answers true.
    bool AddMember(long index);
    // An index that is no member changes nothing.
    void RemoveMember(long index);
    void SetEnabled(bool enabled);
    // Reads the members' values again (same-value mode: sets them to the
    // first member's value).
    void CaptureValues();
    // The captured value of `index` minus that of `otherIndex`; 0 in
    // same-value mode or when either is no member.
    float GetOffset(long index, long otherIndex) const;
    long GetMemberCount() const { return static_cast<long>(members_.size()); }
    bool IsMember(long index) const { return Slot(index) >= 0; }

    void AfterChange(long index, long step, long reason) override;

private:
    long Slot(long index) const;
    void Attach(long index);
    void Detach(long index);

    bool enabled_ = true;
    bool sameValue_;
    long capacity_;
    std::vector<long> members_;   // in the order they joined
    std::vector<float> captured_; // their values at the last capture
};
