#include "platform/audiotoolbox/stream_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audiotoolbox/rate_conversion.h"

namespace {

using platform::audiotoolbox::CStreamConverter;
using platform::audiotoolbox::TAudioBufferList;

// Hands out a signal in pieces of at most `piece` frames, then ends or
// fails as told.
struct Source {
    std::vector<float> signal;
    size_t piece = 1;
    size_t at = 0;
    bool failAtEnd = false;
    static long Proc(uint32_t& packets, TAudioBufferList& list, void* user) {
        auto& s = *static_cast<Source*>(user);
        if (s.at >= s.signal.size()) {
            packets = 0;
            return s.failAtEnd ? -1 : 0;
        }
        const size_t n = std::min({size_t(packets), s.piece, s.signal.size() - s.at});
        list.buffers[0].data = s.signal.data() + s.at;
        list.buffers[0].dataByteSize = uint32_t(n * sizeof(float));
        packets = uint32_t(n);
        s.at += n;
        return 0;
    }
};

// Whatever the pieces the input comes in, the output is the signal
// converted at once (an input that ends flushes the converter); an input
// that fails is reported, and the converter gives nothing until reset.
TEST(StreamConverter, PiecesOfAnySizeGiveTheSignalConvertedAtOnce) {
    std::vector<float> tone(3000);
    for (size_t n = 0; n < tone.size(); ++n) tone[n] = float(0.5 * std::sin(0.05 * double(n)));
    std::vector<float> whole;
    ASSERT_TRUE(platform::audiotoolbox::ConvertSampleRate(tone.data(), long(tone.size()), 1, 32000, 44100, whole));
    for (size_t piece : {size_t(1), size_t(7), size_t(2048)}) {
        SCOPED_TRACE(piece);
        CStreamConverter converter(32000, 44100);
        ASSERT_TRUE(converter.IsValid());
        Source source{tone, piece};
        std::vector<float> out(whole.size());
        long written = 0;
        while (written < long(out.size())) {
            const long n = converter.Fill(out.data() + written, std::min(500L, long(out.size()) - written),
                                          &Source::Proc, &source);
            if (n <= 0) break;
            written += n;
        }
        EXPECT_EQ(written, long(whole.size()));
        EXPECT_FALSE(converter.Failed());
        for (size_t n = 0; n < whole.size(); ++n) ASSERT_NEAR(out[n], whole[n], 1e-6) << n;
    }

    CStreamConverter failing(32000, 44100);
    Source broken{tone, 64, 0, true};
    std::vector<float> out(2 * whole.size());
    EXPECT_LT(failing.Fill(out.data(), long(out.size()), &Source::Proc, &broken), long(out.size()));
    EXPECT_TRUE(failing.Failed());
    EXPECT_EQ(failing.Fill(out.data(), 10, &Source::Proc, &broken), 0) << "a failed converter waits for a reset";
    failing.Reset();
    EXPECT_FALSE(failing.Failed());

    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        CStreamConverter converter(bad, 44100);
        EXPECT_FALSE(converter.IsValid()) << bad;
        EXPECT_EQ(converter.Fill(out.data(), 10, &Source::Proc, &broken), 0);
    }
}

}  // namespace
