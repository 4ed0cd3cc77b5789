#include "toolkit/images/resample.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr float kPiFloat = 3.1415927f;

float Sinc(float t) {
    if (t == 0.0f) return 1.0f;
    const float x = kPiFloat * t;
    return std::sin(x) / x;
}

long CeilToLong(float v) { return static_cast<long>(std::ceil(v)); }

struct TContributor {
    int32_t index;
    float weight;
};
using TContributorList = std::vector<TContributor>;

// j reflected at the edges of [0, n); reflections that still fall outside
// (a kernel wider than a tiny image) are held at the nearest edge.
int32_t Reflect(long j, long n) {
    if (j < 0) j = -j;
    else if (j >= n) j = 2 * n - j - 1;
    if (j < 0) j = 0;
    if (j >= n) j = n - 1;
    return static_cast<int32_t>(j);
}

// One contributor list per destination position along one axis.
bool BuildContributors(std::vector<TContributorList>& lists, long destinationSize, long sourceSize,
                       const GResampleFilter& filter) {
    try {
        lists.assign(static_cast<size_t>(destinationSize), {});
        const float ratio = static_cast<float>(destinationSize) / static_cast<float>(sourceSize);
        for (long i = 0; i < destinationSize; ++i) {
            TContributorList& list = lists[static_cast<size_t>(i)];
            const float centre = static_cast<float>(i) / ratio;
            if (ratio < 1.0f) {
                const float width = filter.support / ratio;
                const float scale = 1.0f / ratio;
                list.reserve(static_cast<size_t>(2 * width + 1));
                for (long j = static_cast<long>(std::ceil(centre - width)); j <= static_cast<long>(std::floor(centre + width)); ++j) {
                    const float w = GResampleKernelValue(filter.kernel, (centre - static_cast<float>(j)) / scale,
                                                         filter.doublePrecision) / scale;
                    list.push_back({Reflect(j, sourceSize), w});
                }
            } else {
                list.reserve(static_cast<size_t>(2 * filter.support + 1));
                for (long j = static_cast<long>(std::ceil(centre - filter.support));
                     j <= static_cast<long>(std::floor(centre + filter.support)); ++j) {
                    const float w = GResampleKernelValue(filter.kernel, centre - static_cast<float>(j), filter.doublePrecision);
                    list.push_back({Reflect(j, sourceSize), w});
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint8_t ClampSum(float sum) {
    if (sum < 0.0f) return 0;
    if (sum > 255.0f) return 255;
    return static_cast<uint8_t>(sum);
}

// One pass: line k of `from` (a row when horizontal, else a column) is
// filtered into line k of `to` through the lists.
void FilterLine(const std::vector<uint8_t>& line, int bytesPerPixel, const TContributorList& list, uint8_t* out) {
    for (int c = 0; c < bytesPerPixel; ++c) {
        float sum = 0.0f;
        for (const TContributor& tap : list)
            sum += tap.weight * static_cast<float>(line[static_cast<size_t>(tap.index) * bytesPerPixel + c]);
        out[c] = ClampSum(sum);
    }
}

void WritePixel(GImage& image, long x, long y, const uint8_t* bytes, int bytesPerPixel, const GMode& greyMode) {
    if (bytesPerPixel == 1) {
        image.SetPixel(x, y, bytes[0], greyMode);
    } else {
        static const GMode kSrcAll(kModeSrc, kChannelsAll, 255);
        image.SetPixel(x, y, GRGB(bytes[0], bytes[1], bytes[2], bytes[3]), kSrcAll);
    }
}

void ReadPixel(const GImage& image, long x, long y, uint8_t* bytes, int bytesPerPixel) {
    const uint8_t* p = image.GetPtr(x, y);
    for (int c = 0; c < bytesPerPixel; ++c) bytes[c] = p ? p[c] : 0;
}

}  // namespace

float GResampleKernelValue(GResampleKernel kernel, float x, bool doublePrecision) {
    const float a = std::fabs(x);
    switch (kernel) {
        case GResampleKernel::kBox:
            return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
        case GResampleKernel::kTriangle:
            return a < 1.0f ? 1.0f - a : 0.0f;
        case GResampleKernel::kBell:
            if (a < 0.5f) return 0.75f - a * a;
            if (a < 1.5f) return 0.5f * (a - 1.5f) * (a - 1.5f);
            return 0.0f;
        case GResampleKernel::kBSpline:
            if (doublePrecision) {
                const double d = a;
                if (d < 1.0) return static_cast<float>(0.5 * d * d * d - d * d + 2.0 / 3.0);
                if (d < 2.0) return static_cast<float>((2.0 - d) * (2.0 - d) * (2.0 - d) * (1.0 / 6.0));
                return 0.0f;
            }
            if (a < 1.0f) return 0.5f * a * a * a - a * a + 0.6666667f;
            if (a < 2.0f) return (2.0f - a) * (2.0f - a) * (2.0f - a) * 0.16666667f;
            return 0.0f;
        case GResampleKernel::kHermite:
            if (doublePrecision) {
                const double d = a;
                return d < 1.0 ? static_cast<float>(2.0 * d * d * d - 3.0 * d * d + 1.0) : 0.0f;
            }
            return a < 1.0f ? 2.0f * a * a * a - 3.0f * a * a + 1.0f : 0.0f;
        case GResampleKernel::kLanczos3:
            return a < 3.0f ? Sinc(a) * Sinc(a / 3.0f) : 0.0f;
        case GResampleKernel::kMitchell:
            if (a < 1.0f) return (7.0f * a * a * a - 12.0f * a * a + 16.0f / 3.0f) / 6.0f;
            if (a < 2.0f) return (-(7.0f / 3.0f) * a * a * a + 12.0f * a * a - 20.0f * a + 32.0f / 3.0f) / 6.0f;
            return 0.0f;
    }
    return 0.0f;
}

float GResampleSupport(GResampleKernel kernel) {
    switch (kernel) {
        case GResampleKernel::kBox: return 0.5f;
        case GResampleKernel::kTriangle: return 1.0f;
        case GResampleKernel::kBell: return 1.5f;
        case GResampleKernel::kBSpline: return 2.0f;
        case GResampleKernel::kHermite: return 1.0f;
        case GResampleKernel::kLanczos3: return 3.0f;
        case GResampleKernel::kMitchell: return 2.0f;
    }
    return 0.0f;
}

bool GResample(const GImage& source, GImage& destination, const GResampleFilter& filter, const GMode& greyMode) {
    const int32_t kind = destination.GetFormat();
    if ((kind != kPixelFormatGray && kind != kPixelFormatARGB) || source.GetFormat() != kind) return false;
    const long sw = source.GetWidth(), sh = source.GetHeight();
    const long dw = destination.GetWidth(), dh = destination.GetHeight();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
    const int bpp = kind == kPixelFormatGray ? 1 : 4;

    // Rows first into an intermediate of the destination's width.
    GRP<GImage> between = GImage::CreateBlank(dw, sh, kind);
    if (!between) return false;
    std::vector<TContributorList> lists;
    if (!BuildContributors(lists, dw, sw, filter)) return false;
    std::vector<uint8_t> line;
    uint8_t pixel[4];
    try {
        line.resize(static_cast<size_t>(std::max(sw, sh)) * bpp);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (long k = 0; k < sh; ++k) {
        for (long x = 0; x < sw; ++x) ReadPixel(source, x, k, &line[static_cast<size_t>(x) * bpp], bpp);
        for (long i = 0; i < dw; ++i) {
            FilterLine(line, bpp, lists[static_cast<size_t>(i)], pixel);
            WritePixel(*between, i, k, pixel, bpp, greyMode);
        }
    }

    // Then columns into the destination.
    if (!BuildContributors(lists, dh, sh, filter)) return false;
    for (long n = 0; n < dw; ++n) {
        for (long y = 0; y < sh; ++y) ReadPixel(*between, n, y, &line[static_cast<size_t>(y) * bpp], bpp);
        for (long r = 0; r < dh; ++r) {
            FilterLine(line, bpp, lists[static_cast<size_t>(r)], pixel);
            WritePixel(destination, n, r, pixel, bpp, greyMode);
        }
    }
    return true;
}

// ---- The operator ----

GImgScale::GImgScale(float horizontal, float vertical, TType type)
    : horizontal_(horizontal), vertical_(vertical), type_(type) {}

GResampleFilter GImgScale::FilterFor(int32_t type) {
    static constexpr GResampleKernel kByType[] = {GResampleKernel::kBox,     GResampleKernel::kTriangle,
                                                  GResampleKernel::kBell,    GResampleKernel::kBSpline,
                                                  GResampleKernel::kHermite, GResampleKernel::kLanczos3};
    GResampleFilter filter;
    filter.kernel = (type >= 0 && type <= 5) ? kByType[type] : GResampleKernel::kMitchell;
    filter.support = GResampleSupport(filter.kernel);
    filter.doublePrecision = true;
    return filter;
}

GRP<GImage> GImgScale::CreateDest(long width, long height, int32_t format) {
    return GImage::CreateBlank(CeilToLong(static_cast<float>(width) * horizontal_),
                               CeilToLong(static_cast<float>(height) * vertical_), format);
}

bool GImgScale::Process1() {
    if (destination_ && source1_) GResample(*source1_, *destination_, FilterFor(type_), mode_);
    return true;
}

// ---- In place ----

GResampleFilter GResizeFilterFor(unsigned filter) {
    static constexpr GResampleKernel kByNumber[] = {GResampleKernel::kHermite, GResampleKernel::kBox,
                                                    GResampleKernel::kTriangle, GResampleKernel::kBell,
                                                    GResampleKernel::kBSpline, GResampleKernel::kLanczos3};
    GResampleFilter result;
    result.kernel = filter <= 5 ? kByNumber[filter] : GResampleKernel::kMitchell;
    result.support = GResampleSupport(result.kernel);
    result.doublePrecision = false;
    return result;
}

void GResizeImage(GImage& image, long width, long height, unsigned filter) {
    if (width < 2 || height < 2) return;
    GRP<GImage> destination = GImage::CreateBlank(width, height, image.GetFormat());
    if (!destination) return;
    GResample(image, *destination, GResizeFilterFor(filter), image.GetFillMode());
    image.Copy(*destination);
}

void GScaleImage(GImage& image, float factor, unsigned filter) {
    if (factor >= -1e-10f && factor <= 1e-10f) return;
    GResizeImage(image, CeilToLong(static_cast<float>(image.GetWidth()) * factor),
                 CeilToLong(static_cast<float>(image.GetHeight()) * factor), filter);
}
