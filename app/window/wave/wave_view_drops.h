#pragma once
// Files and folders dropped onto the main wave view or the overview become
// regions after the last one, wherever they were dropped. A drop is taken
// only while the document has no earlier drop still importing; the view
// shows a highlight while a drop would be taken.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/file_drop_watch.h"

class SvDocData;

class SvWaveDropTarget {
public:
    SvWaveDropTarget(std::function<SvDocData*()> docData, std::function<void(bool)> setHighlight)
        : m_docData(std::move(docData)), m_setHighlight(std::move(setHighlight)) {}

    // Entering or moving over the view: whether a drop would be taken.
    bool draggingEntered();
    bool draggingUpdated();
    void draggingExited();
    // Always taken; without paths nothing is imported.
    bool performDrop(const std::vector<std::string>& paths);
    bool highlight() const { return m_highlight; }

private:
    void setHighlight(bool on);

    std::function<SvDocData*()> m_docData;
    std::function<void(bool)> m_setHighlight;
    bool m_highlight = false;
};

// The view's file drags go to the target for as long as the watch lives.
std::unique_ptr<platform::appkit::FileDropWatch> SvWave_WatchFileDrops(platform::appkit::View& view,
                                                                      SvWaveDropTarget& target);
