// A region's weak reference to its document data, and the region as the
// owner of a plug-in chain.

#include "app/document/doc_data.h"
#include "app/document/region.h"

using platform::foundation::NotificationCenter;

void SvRegion::setDocData(SvDocData* docData) {
    if (docData == m_docData) return;
    set_DocDataRef_toNil();
    if (docData == nullptr) return;
    m_docData = docData;
    docData->addReceiver_invalidateDocDataRef(this, [this] { m_docData = nullptr; });
}

void SvRegion::set_DocDataRef_toNil() {
    m_docData = nullptr;
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SvRegion::send_invalidatePiPathRef() const {
    NotificationCenter::defaultCenter().post(SvNotification_invalidatePiPathRef, this);
}

void SvRegion::setName(const std::string& name) {
    if (name == m_name) return;
    m_name = name;
    SvCurrentPluginChains().pluginOwnerNameWasChanged(this);
}
