#pragma once
// Starting a delay shell as the host node does, and running signals through
// it or through a DSP object in blocks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/buffer_list.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/delay/delay_family.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/foundation/exceptions.h"

namespace delay_test {

using Signals = std::vector<std::vector<float>>;

inline void RegisterFamily() {
    CPlugTab::ReplaceRows({{nullptr, 147, 0}, {nullptr, 148, 0}, {nullptr, 259, 0}, {nullptr, 248, 0}});
    RegisterDelayPlugIns(&CPlugTab::RegisterFactory);
}

template <typename Shell>
std::unique_ptr<Shell> Start(CTestHost& host, long inputs, long outputs, float rate = 44100.0f,
                             float tempo = 120.0f) {
    std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
    if (!shell) return shell;
    shell->SetSampleRate(rate);
    shell->SetTempo(tempo);
    shell->SetHost(&host);
    if (!shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)) || shell->Init() != 0) return nullptr;
    return shell;
}

// Runs the inputs through `process` in blocks; answers `outputs` channels.
template <typename Process>
Signals RunBlocks(Process&& process, Signals ins, long outputs, long block) {
    const size_t n = ins.empty() ? 0 : ins[0].size();
    Signals outs(static_cast<size_t>(outputs), std::vector<float>(n, 0.0f));
    for (size_t at = 0; at < n; at += static_cast<size_t>(block)) {
        const long frames = static_cast<long>(std::min<size_t>(static_cast<size_t>(block), n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        process(list);
    }
    return outs;
}

template <typename Shell>
Signals RunShell(Shell& shell, Signals ins, long outputs, long block = 512) {
    return RunBlocks([&](TBufferList& list) { shell.Process(list); }, std::move(ins), outputs, block);
}

inline Signals RunDSP(CDSPObject& dsp, Signals ins, long outputs, long block = 512) {
    return RunBlocks([&](TBufferList& list) { dsp.ProcessBlock(list); }, std::move(ins), outputs, block);
}

inline std::vector<float> Impulse(size_t n, float height, size_t at = 0) {
    std::vector<float> v(n, 0.0f);
    v[at] = height;
    return v;
}

inline double Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(to - from));
}

inline bool AllFinite(const Signals& signals) {
    for (const auto& v : signals)
        for (float x : v)
            if (!std::isfinite(x)) return false;
    return true;
}

inline float Peak(const std::vector<float>& v, size_t from = 0, size_t to = 0) {
    if (to == 0) to = v.size();
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// The signals a hostile host might send: NaN, infinities, huge values, a
// full-scale square and DC, one after the other.
inline std::vector<float> HostileInput(size_t n) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t part = i * 5 / n;
        switch (part) {
        case 0: v[i] = (i % 7 == 0) ? NAN : 0.3f; break;
        case 1: v[i] = (i % 2 == 0) ? INFINITY : -INFINITY; break;
        case 2: v[i] = (i % 3 == 0) ? 3.0e38f : -1.0e30f; break;
        case 3: v[i] = ((i / 50) % 2 == 0) ? 1.0f : -1.0f; break;
        default: v[i] = 1.0f; break;
        }
    }
    return v;
}

// A shell's setting as the host stores it.
inline std::vector<unsigned char> Export(CPlugInShell& shell) {
    std::vector<unsigned char> setting(static_cast<size_t>(shell.ExportSetting(nullptr)));
    shell.ExportSetting(setting.data());
    return setting;
}

// The 32-bit word at a byte offset of a setting, in host order.
inline uint32_t WordAt(const std::vector<unsigned char>& record, size_t at) {
    uint32_t word;
    std::memcpy(&word, record.data() + at, sizeof word);
    return word;
}

}  // namespace delay_test
