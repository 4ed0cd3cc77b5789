#include "toolkit/views/core/drag.h"

#include <new>

GRP<GDrag> GDrag::Create(TTask task) { return GRP<GDrag>(GCheckAlloc(new (std::nothrow) GDrag(task))); }

GDrag* GDrag::FromMessage(const GChangeMessage& message) {
    if (message.GetValue() != kDragMessageKind || message.OwnsData()) return nullptr;
    return static_cast<GDrag*>(const_cast<void*>(message.GetData()));
}

bool GDrag::SetImage(const GRP<GImage>& image) {
    if (image_.Get() == image.Get()) return false;
    image_ = image;
    return true;
}

bool GDrag::SetData(const std::string& type, const Item& item) {
    if (type.empty()) return false;
    data_[type] = item;
    return true;
}

const GDrag::Item* GDrag::GetData(const std::string& type) const {
    const auto found = data_.find(type);
    return found == data_.end() ? nullptr : &found->second;
}

bool GDrag::ClearData() {
    const bool held = !data_.empty();
    data_.clear();
    return held;
}

std::vector<std::string> GDrag::GetStringList(const Item* item) {
    return item ? item->strings : std::vector<std::string>{};
}
