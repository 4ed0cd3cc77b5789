#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/planes/functor.h"

GStream& operator<<(GStream& stream, const GImgFunctor& functor) {
    const int32_t header[3] = {static_cast<int32_t>(GImgFunctor::kTag), GImgFunctor::kVersion,
                               GImgFunctor::kParamCount};
    for (const int32_t& word : header) GWriteRawWord(stream, &word);
    for (int i = 0; i < GImgFunctor::kParamCount; ++i) {
        const float value = functor.GetParam(i);
        const int32_t word = functor.GetParamWord(i);
        GWriteRawWord(stream, &value);
        GWriteRawWord(stream, &word);
    }
    return stream;
}

GStream& operator>>(GStream& stream, GImgFunctor& functor) {
    functor.Reset();
    int32_t tag = 0, version = 0, count = 0;
    GReadRawWord(stream, &tag);
    GThrowIf(static_cast<uint32_t>(tag) != GImgFunctor::kTag);
    GReadRawWord(stream, &version);
    GThrowIf(version != GImgFunctor::kVersion);
    GReadRawWord(stream, &count);
    // Each entry takes eight bytes; a count that cannot be there is damage.
    GThrowIf(count < 0 || static_cast<uint32_t>(count) > stream.Remaining() / 8);
    for (int32_t i = 0; i < count; ++i) {
        float value = 0;
        int32_t word = 0;
        GReadRawWord(stream, &value);
        GReadRawWord(stream, &word);
        if (i < GImgFunctor::kParamCount) {
            functor.SetParam(i, value);
            functor.SetParamWord(i, word);
        }
    }
    functor.Prepare();
    return stream;
}
