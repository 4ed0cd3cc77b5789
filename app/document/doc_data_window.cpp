// The document data's weak references and what it asks of the document
// window: the wave handler, the invalidate notifications that cut weak
// references, the plug-in editors and the selection shown by the wave view.

#include "app/document/doc_data.h"

using platform::foundation::NotificationCenter;

void SvDocData::setWaveHandler(SvWaveHandler* handler) {
    if (handler == nullptr) {
        set_WaveHandlerRef_toNil();
        return;
    }
    auto& center = NotificationCenter::defaultCenter();
    if (m_waveHandler != nullptr) center.removeObserver(this, SvNotification_invalidateWaveHandlerRef, m_waveHandler);
    center.addObserver(this, SvNotification_invalidateWaveHandlerRef, handler,
                       [this](const platform::foundation::Notification&) { m_waveHandler = nullptr; });
    m_waveHandler = handler;
}

void SvDocData::set_WaveHandlerRef_toNil() {
    m_waveHandler = nullptr;
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SvDocData::addReceiver_invalidateDocDataRef(const void* observer, std::function<void()> handler) const {
    if (!handler) return;
    NotificationCenter::defaultCenter().addObserver(
        observer, SvNotification_invalidateDocDataRef, this,
        [handler = std::move(handler)](const platform::foundation::Notification&) { handler(); });
}

void SvDocData::send_invalidateDocDataRef() const {
    NotificationCenter::defaultCenter().post(SvNotification_invalidateDocDataRef, this);
}

void SvDocData::send_invalidatePiPathRef() const {
    NotificationCenter::defaultCenter().post(SvNotification_invalidatePiPathRef, this);
}

void SvDocData::closeAllEditors() {
    for (const auto& region : m_rgnArray) SvCurrentPluginChains().closeEditors(region.get());
    SvCurrentPluginChains().closeEditors(this);
}

void SvDocData::openPendingEditors() {
    for (const auto& region : m_rgnArray) SvCurrentPluginChains().openEditorsIfPending(region.get());
    SvCurrentPluginChains().openEditorsIfPending(this);
}

void SvDocData::doSelectRegion1(SvRegion* region) {
    if (m_waveHandler != nullptr && region != nullptr) m_waveHandler->doSelectRegion(region);
}

void SvDocData::doDeselectRegion1(SvRegion* region) {
    if (m_waveHandler != nullptr && region != nullptr) m_waveHandler->doDeselectRegion(region);
}

void SvDocData::doDeselectAllRegions1() {
    for (const auto& region : m_rgnArray) doDeselectRegion1(region.get());
}

void SvDocData::doSelectMarker1(SvRegionMarker* marker) {
    if (marker == nullptr) return;
    marker->markerSetSelected(true);
    if (m_waveHandler != nullptr) m_waveHandler->selectionDidChange_markers();
}

void SvDocData::doDeselectMarker1(SvRegionMarker* marker) {
    if (marker == nullptr) return;
    marker->markerSetSelected(false);
    if (m_waveHandler != nullptr) m_waveHandler->selectionDidChange_markers();
}

void SvDocData::resetMainViewCache() {
    if (m_waveHandler == nullptr) return;
    for (const auto& region : m_rgnArray) m_waveHandler->resetMainViewCache(region.get());
}
