#include "dsp/dsp_module.h"

#include <cstdlib>
#include <mutex>

#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// The shared buffers are made and freed on the thread that builds or tears
// down DSP objects; the lock keeps two such threads from racing. Audio
// threads only read the pointers, which never change while a module lives.
struct SharedBuffers {
    std::mutex lock;
    int32_t instances = 0;
    float* zeros = nullptr;
    float* ones = nullptr;
    float* scratch = nullptr;
};

SharedBuffers& Shared() {
    static SharedBuffers shared;
    return shared;
}

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kBytes = sizeof(float) * CDSPModule::kSharedBufferLength;

void FreeBuffers(SharedBuffers& shared) {
    std::free(shared.zeros);
    std::free(shared.ones);
    std::free(shared.scratch);
    shared.zeros = shared.ones = shared.scratch = nullptr;
}

// Creates all three buffers or none: a failure leaves no half-made state for
// the next module to find.
void CreateBuffers(SharedBuffers& shared) {
    shared.zeros = static_cast<float*>(std::aligned_alloc(kAlignment, kBytes));
    shared.ones = static_cast<float*>(std::aligned_alloc(kAlignment, kBytes));
    shared.scratch = static_cast<float*>(std::aligned_alloc(kAlignment, kBytes));
    if (!shared.zeros || !shared.ones || !shared.scratch) {
        FreeBuffers(shared);
        GCheckAlloc(nullptr);
    }
    for (long i = 0; i < CDSPModule::kSharedBufferLength; ++i) {
        shared.zeros[i] = 0.0f;
        shared.ones[i] = 1.0f;
        shared.scratch[i] = 0.0f;
    }
}

}  // namespace

CDSPModule::CDSPModule(CProcData* context) : context_(context) {
    if (context == nullptr || context->GetMaxBlock() > kMaxBlock) GCheckAlloc(nullptr);
    SharedBuffers& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.instances == 0) CreateBuffers(shared);
    ++shared.instances;
    // The vector-unit query settles its answer on first use; ask here, off
    // the audio thread.
    platform::quarrix::CDotAPI::ID();
}

CDSPModule::~CDSPModule() {
    SharedBuffers& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.instances == 1) FreeBuffers(shared);
    --shared.instances;
}

float* CDSPModule::SetInput(long, float* buffer) { return buffer ? buffer : ZeroBuffer(); }
float* CDSPModule::SetOutput(long, float* buffer) { return buffer ? buffer : ScratchBuffer(); }
float* CDSPModule::SetControlInput(long, float* buffer) { return buffer ? buffer : ZeroBuffer(); }
void CDSPModule::ProcessGroup(long, long, CDSPModule**) {}

float* CDSPModule::ZeroBuffer() { return Shared().zeros; }
float* CDSPModule::OnesBuffer() { return Shared().ones; }
float* CDSPModule::ScratchBuffer() { return Shared().scratch; }

int32_t CDSPModule::InstanceCount() {
    SharedBuffers& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    return shared.instances;
}
