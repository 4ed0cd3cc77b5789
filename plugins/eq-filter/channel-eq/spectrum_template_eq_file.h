#pragma once
// What the matching EQ keeps while it learns a spectrum from an audio file:
// the reader (kept for the next file), the file's own analyzer and its
// context at the file's rate, and the read buffers, all made once per file.

#include <cstdint>
#include <memory>

#include "dsp/spectrum_analyzer.h"
#include "platform/quarrix/au_file_io.h"
#include "plugin-framework/proc_data.h"

struct CSpectrumTemplateEQDSP::FileAnalysis {
    std::unique_ptr<platform::quarrix::CAuFileIO> reader;
    std::unique_ptr<CProcData> context;
    std::unique_ptr<CSpectrumAnalyzer> analyzer;
    std::unique_ptr<float[]> interleaved;
    std::unique_ptr<float[]> channelBuffers[kMaxChannels];
    long channels = 0;
    int64_t frames = 0;
    int64_t read = 0;
    long order = 0;
    double rate = 0.0;
    long target = -1;
    float progress = -1.0f;
    bool running = false;

    // The analyzer goes before the context it refers to.
    ~FileAnalysis() { analyzer.reset(); }
};
