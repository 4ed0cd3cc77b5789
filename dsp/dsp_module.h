#pragma once
// Base of every shared DSP building block: the processing context, the
// enabled word, the common virtual interface, and the three process-wide
// buffers (zeros, ones, scratch) that serve as default inputs and outputs.

#include <cstdint>

class CProcData;

class CDSPModule {
public:
    // Largest block a module's context may announce, and the length of each
    // shared buffer (four channels of the largest block, interleaved).
    static constexpr long kMaxBlock = 8192;
    static constexpr long kSharedBufferLength = 32768;

    // Throws GSysMemoryException when the context's maximum block exceeds
    // kMaxBlock or the shared buffers cannot be created.
    explicit CDSPModule(CProcData* context);
    virtual ~CDSPModule();
    CDSPModule(const CDSPModule&) = delete;
    CDSPModule& operator=(const CDSPModule&) = delete;

    void SetEnabled(bool enabled) { enabled_ = enabled ? -1 : 0; }
    bool IsEnabled() const { return enabled_ != 0; }
    CProcData* GetContext() const { return context_; }

    // A null buffer selects the zero buffer (inputs) or the scratch buffer
    // (outputs); overrides return the buffer in effect.
    virtual float* SetInput(long index, float* buffer);
    virtual float* SetOutput(long index, float* buffer);
    virtual float* SetControlInput(long index, float* buffer);
    virtual void Update() {}
    virtual void Reset() {}
    virtual void Trigger() {}
    virtual void Release() {}
    virtual void Process() {}
    virtual void ProcessGroup(long channels, long index, CDSPModule** group);

    static float* ZeroBuffer();
    static float* OnesBuffer();
    static float* ScratchBuffer();
    static int32_t InstanceCount();

protected:
    int32_t enabled_ = 1;
    CProcData* context_;
};
