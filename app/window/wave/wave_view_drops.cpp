#include "app/window/wave/wave_view_drops.h"

#include "app/document/doc_data.h"

void SvWaveDropTarget::setHighlight(bool on) {
    m_highlight = on;
    if (m_setHighlight) m_setHighlight(on);
}

bool SvWaveDropTarget::draggingEntered() {
    if (!SvDocData::audioImportAllowed()) return false;
    setHighlight(true);
    return true;
}

bool SvWaveDropTarget::draggingUpdated() {
    if (!SvDocData::audioImportAllowed()) return false;
    // Off and on again, so that the frame is drawn afresh.
    setHighlight(false);
    setHighlight(true);
    return true;
}

void SvWaveDropTarget::draggingExited() { setHighlight(false); }

bool SvWaveDropTarget::performDrop(const std::vector<std::string>& paths) {
    setHighlight(false);
    SvDocData* doc = m_docData ? m_docData() : nullptr;
    if (doc != nullptr && !paths.empty())
        doc->waveView_acceptArrayOfPaths(paths, static_cast<int>(doc->rgnArray().size()));
    return true;
}

std::unique_ptr<platform::appkit::FileDropWatch> SvWave_WatchFileDrops(platform::appkit::View& view,
                                                                      SvWaveDropTarget& target) {
    platform::appkit::FileDropCallbacks callbacks;
    auto entered = std::make_shared<bool>(false);
    callbacks.dragged = [&target, entered](const platform::appkit::FileDrop&) {
        const bool first = !*entered;
        *entered = true;
        return first ? target.draggingEntered() : target.draggingUpdated();
    };
    callbacks.exited = [&target, entered] {
        *entered = false;
        target.draggingExited();
    };
    callbacks.dropped = [&target, entered](const platform::appkit::FileDrop& drop) {
        *entered = false;
        std::vector<std::string> paths;
        for (const auto& file : drop.files) paths.push_back(file.string());
        return target.performDrop(paths);
    };
    return std::make_unique<platform::appkit::FileDropWatch>(view, std::move(callbacks));
}
