#include "app/document/file_name_order.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/document/collation_library.h"

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { SvLoadCollationLibrary()->close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

CollatorPtr makeCollator() {
    const SvCollationLibrary* library = SvLoadCollationLibrary();
    if (library == nullptr) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(library->open("", &status));
    if (U_FAILURE(status)) return nullptr;
    // Secondary strength: letters and diacritics count, case and the
    // width of a form do not.
    library->setStrength(collator.get(), UCOL_SECONDARY);
    library->setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    library->setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    library->setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

// One collator per thread: a collator is not safe to share while comparing.
UCollator* collator() {
    thread_local CollatorPtr instance = makeCollator();
    return instance.get();
}

int byteOrder(const std::string& a, const std::string& b) { return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1); }

}  // namespace

int SvCompareStrings(const std::string& a, const std::string& b) {
    UCollator* active = collator();
    if (active == nullptr || a.size() > INT32_MAX || b.size() > INT32_MAX) return byteOrder(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = SvLoadCollationLibrary()->strcollUTF8(
        active, a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return byteOrder(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

void SvSortStringArray(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return SvCompareStrings(a, b) < 0; });
}
