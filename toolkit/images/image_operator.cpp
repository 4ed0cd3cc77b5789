#include "toolkit/images/image_operator.h"

#include <algorithm>
#include <new>

GImgOperator::~GImgOperator() {
    mode_.callback = nullptr;
    mode_.userData = nullptr;
}

GRP<GImage> GImgOperator::CreateDest(long width, long height, int32_t format) {
    return GImage::CreateBlank(width, height, format);
}

bool GImgOperator::Run() {
    if (!destination_) {
        if (!source1_) return false;
        destination_ = CreateDest(source1_->GetWidth(), source1_->GetHeight(), source1_->GetFormat());
    }
    if (!destination_) return false;
    width_ = destination_->GetWidth();
    height_ = destination_->GetHeight();
    destinationRowBytes_ = destination_->GetRowBytes();
    if (source1_ && source2_) {
        source1RowBytes_ = source1_->GetRowBytes();
        source2RowBytes_ = source2_->GetRowBytes();
        for (int which = 0; which < 3; ++which)
            if (GetRow(which, -1) == nullptr) return false;
        return Process2();
    }
    source2RowBytes_ = 0;
    if (source1_) {
        source1RowBytes_ = source1_->GetRowBytes();
        return Process1();
    }
    source1RowBytes_ = 0;
    return Process0();
}

void GImgOperator::SetDestination(GRP<GImage>& out) {
    if (source1_) out = CreateDest(source1_->GetWidth(), source1_->GetHeight(), source1_->GetFormat());
    destination_ = out;
}

const GRP<GImage>& GImgOperator::Image(int which) const {
    return which == 0 ? destination_ : (which == 1 ? source1_ : source2_);
}

uint8_t* GImgOperator::GetRow(int which, long y) {
    if (which < 0 || which > 2 || !destination_) return nullptr;
    if (!rows_[which]) {
        rowLength_ = static_cast<size_t>(destination_->GetWidth()) * static_cast<size_t>(destination_->GetBytesPerPixel());
        rows_[which].reset(new (std::nothrow) uint8_t[std::max<size_t>(rowLength_, 1)]);
        if (!rows_[which]) return nullptr;
    }
    if (y >= 0) {
        const GRP<GImage>& image = Image(which);
        if (!image) return nullptr;
        const long count = std::min<long>(destination_->GetWidth(), image->GetWidth());
        // A wider or deeper source must not run past the buffer.
        if (static_cast<size_t>(count) * static_cast<size_t>(image->GetBytesPerPixel()) > rowLength_) return nullptr;
        if (!image->GetRawRow(0, y, rows_[which].get(), count)) return nullptr;
    }
    return rows_[which].get();
}

uint8_t* GImgOperator::GetPtr(int which, long x, long y) const {
    if (which < 0 || which > 2) return nullptr;
    const GRP<GImage>& image = Image(which);
    return image ? image->GetPtr(x, y) : nullptr;
}
