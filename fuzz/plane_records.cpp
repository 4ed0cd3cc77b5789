// The procedurally drawn control images' stream records over untrusted
// bytes: the first byte chooses the record (height functor, plane, light
// record, plane set, key-frame pair, image index), the rest is the record in
// the machine's byte order. A damaged record throws the toolkit's own
// exception; a record read is written, read again and written again to the
// same bytes; a small set read is rendered, whatever its parameters hold.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/planes/plane_set_pair.h"

namespace {

template <typename T>
std::vector<uint8_t> Written(const T& value, size_t room) {
    std::vector<uint8_t> bytes(room);
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    out << value;
    bytes.resize(out.GetPosition());
    return bytes;
}

template <typename T>
void RoundTrip(const T& value, size_t room) {
    const std::vector<uint8_t> first = Written(value, room);
    GMemoryStream in(static_cast<const void*>(first.data()), static_cast<uint32_t>(first.size()), kNativeOrder);
    T again;
    in >> again;
    fuzz::Require(in.GetPosition() == first.size(), "a record written is read to its end");
    fuzz::Require(Written(again, room) == first, "a record read is written back the same");
}

// Small sets only: the sizes a record may ask for reach 65535 x 65535.
void RenderIfSmall(GImgPlaneSet& set) {
    if (set.GetWidth() * set.GetHeight() > 24 * 24 || set.GetPlaneCount() > 3) return;
    // The shadow's offset widens the canvas; keep it near the set so that a run stays quick.
    if (!(std::fabs(set.Effect().shadowOffset) < 64)) return;
    set.Render();
    GRP<GImage> profile;
    set.DrawProfileH(profile, 8, 8);
    set.HitTest({set.GetWidth() / 2.0f, set.GetHeight() / 2.0f});
}

template <typename T>
bool Read(GMemoryStream& in, T& value) {
    try {
        in >> value;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    GMemoryStream in(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), kNativeOrder);
    // Written records may be longer than the bytes read (entries dropped,
    // short chunks filled with defaults), never by more than this.
    const size_t room = 64 * size + 8192;
    switch (data[0] % 6) {
        case 0: {
            GImgFunctor functor;
            if (!Read(in, functor)) return 0;
            RoundTrip(functor, room);
            float out = 0, x = 0.3f, y = 0.7f;
            functor.Evaluate(&out, &x, &y);
            break;
        }
        case 1: {
            GImgPlane plane;
            if (Read(in, plane)) RoundTrip(plane, room);
            break;
        }
        case 2: {
            GImgEffect effect;
            if (Read(in, effect)) RoundTrip(effect, room);
            break;
        }
        case 3: {
            GImgPlaneSet set;
            if (!Read(in, set)) return 0;
            RoundTrip(set, room);
            RenderIfSmall(set);
            break;
        }
        case 4: {
            GImgPlaneSetPair pair;
            if (!Read(in, pair)) return 0;
            RoundTrip(pair, room);
            RenderIfSmall(pair.GetKey(0));
            break;
        }
        default: {
            GImageIndex index;
            if (Read(in, index)) RoundTrip(index, room);
            break;
        }
    }
    return 0;
}
