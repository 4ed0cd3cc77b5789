#pragma once
// A single-channel delay line whose delay may be any real number of samples:
// an integer tap into a power-of-two ring followed by a first-order all-pass
// that supplies the fraction. Delay changes may glide over a number of
// samples: the integer tap crossfades first, then the output hands over from
// the old all-pass to the new one, so neither step clicks.

#include <atomic>
#include <cstdint>
#include <memory>

class CFracDelay {
public:
    explicit CFracDelay(long maxDelay);
    ~CFracDelay();
    CFracDelay(const CFracDelay&) = delete;
    CFracDelay& operator=(const CFracDelay&) = delete;

    // delay in samples (limited to the maximum delay); transition is the
    // glide length in samples, 0 for an immediate change.
    void SetDelay(float delay, long transition);
    // The output for the current write position; call before writing.
    float GetSample();
    // GetSample, then write the input and move the write position down.
    float Tick(float in);
    // Writes the input and moves the write position first, then reads: a
    // delay of d samples delays by d - 1, so a delay of 1 passes the input.
    float Push(float in);
    // Writes the input and moves on without reading, for a line whose output
    // is not wanted just now but whose history must stay current.
    void Write(float in) {
        ring_[writeIndex_] = in;
        writeIndex_ = (writeIndex_ - 1) & mask_;
    }
    // Back to a delay of one sample, at once.
    void ResetDelay() { SetDelay(1.0f, 0); }
    void Clear();
    // Runs the ring over only the smallest power of two not below n (n at
    // or above the capacity: the whole ring again), for a shorter line
    // without a new allocation. A write position beyond the shorter ring
    // clears the line first. The maximum delay stays as it was.
    void SetActiveLength(long n);
    // Both all-passes as if a constant x had been flowing for ever, so that
    // a line started on a steady signal does not ring; ends any glide.
    void PrimeState(float x);
    // Adds block[i] to the sample written i + 1 writes ago and takes it off
    // the one written tap - i writes before that (tap the current integer
    // delay): a block laid into the line with its mirror image taken out.
    void AddBlock(const float* block, long n);

    float MaxDelay() const { return maxDelay_; }
    int32_t Capacity() const { return capacity_; }
    int32_t ActiveMask() const { return mask_; }
    int32_t IntegerDelay() const { return curInt_; }
    float Fraction() const { return curFrac_; }
    float Coefficient() const { return curCoef_; }
    bool InTransition() const { return inTransition_; }
    static long LiveInstances() { return liveInstances_.load(); }

private:
    static float AllPass(float x, float c, float& z) {
        const float v = x - c * z + 1e-10f;
        const float y = c * v + z;
        z = v;
        return y;
    }
    float Tap(int32_t integerDelay) const { return ring_[(writeIndex_ + integerDelay) & mask_]; }

    int32_t capacity_;
    float maxDelay_;
    int32_t fullMask_;
    int32_t writeIndex_ = 0;
    int32_t mask_;
    int32_t curInt_ = 0;
    float curDelay_ = 0.0f;
    float curFrac_ = 0.0f;
    std::unique_ptr<float[]> ring_;
    float curState_ = 0.0f;
    float curCoef_ = 0.0f;
    int32_t newInt_ = 0;
    float newDelay_ = 0.0f;
    float newFrac_ = 0.0f;
    float newState_ = 0.0f;
    float newCoef_ = 0.0f;
    float tapPos_ = 0.0f;
    float outPos_ = 0.0f;
    float tapStep_ = 0.0f;
    float outStep_ = 0.0f;
    int32_t tapCount_ = 0;
    int32_t outCount_ = 0;
    int32_t outWait_ = 0;
    bool inTransition_ = false;
    bool tapCrossfade_ = false;

    static std::atomic<long> liveInstances_;
};
