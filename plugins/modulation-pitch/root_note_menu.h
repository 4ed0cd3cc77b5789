#pragma once
// The pitch correction's Root Note menu: "none" and the twelve notes. Which
// entries the editor offers follows the note grid (only "none" until a
// scale or chord is chosen), but a host may set a note while the grid is
// "chromatic": the shell then turns the type into "major scale" on that
// root, as the editor's own chromatic-to-root change does.

#include "plugin-framework/menu_controllers.h"

class CRootNoteMenu : public CCTRLMenu {
public:
    static constexpr long kEntries = 13;

    explicit CRootNoteMenu(CPlugInShell* shell);

    // The Scale/Chord Type whose "chromatic" opens the notes to the host;
    // it is made after the root, so it is given afterwards.
    void WatchScaleType(CCTRLController* scaleType) { scaleType_ = scaleType; }

    bool IsStepEnabled(long step) override;

private:
    bool OpenToHost(long step) const;

    CCTRLController* scaleType_ = nullptr;
};
