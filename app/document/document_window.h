#pragma once
// The document window's controller as the document object and its commands
// use it. The application's window fills it in; without one the document
// runs headless on these quiet defaults.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/documents/document.h"
#include "platform/foundation/property_list.h"

class SvDocData;
class SvRegionMarker;
class SvTrackMarker;

class SvDocWindow : public platform::documents::WindowController {
public:
    // Refreshes after a change of the document data.
    virtual void dataChange_structureInit() {}
    virtual void dataChange_structure() {}
    virtual void dataChange_marker() {}
    virtual void dataChange_rgnGraph(bool) {}
    virtual void dataChange_text() {}
    // Stops the document's player.
    virtual void doPlayStop() {}
    virtual std::vector<SvTrackMarker*> selectedTracks() const { return {}; }
    virtual std::vector<SvRegionMarker*> selectedIndexPoints() const { return {}; }
    virtual bool isBurning() const { return false; }
    // The window's state for the package's display state.
    virtual std::optional<platform::foundation::PropertyList> displayStateDict() const { return std::nullopt; }
    virtual void doBurn() {}
    virtual void updateDiscDuration() {}
    // Toggles the Red Book option; answers whether it is now on.
    virtual bool toggleCddaCompliant() { return false; }
    virtual void bringToFront() {}
    virtual void appDidBecomeActive1() {}
    virtual void updateAddPluginMenus2() {}
};

// Makes the window controller of a document; the default makes a quiet one.
using SvDocWindowFactory = std::function<std::unique_ptr<SvDocWindow>(SvDocData& docData)>;
void SvSetDocWindowFactory(SvDocWindowFactory factory);
std::unique_ptr<SvDocWindow> SvMakeDocWindow(SvDocData& docData);
