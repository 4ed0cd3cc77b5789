#pragma once
// Turns a pitch given as a note number, fine tuning and a modulation input in
// semitones into a frequency once per control step, scaled and held between
// 0 and half the scale. A scale of 1 gives cycles per sample; an oscillator
// with a wave table of n entries uses n, so the result is its increment.
// Two shared tables replace the power function: 256 notes, entry i being
// 440 x 2^((i - 100) / 12) Hz (entry 0 is 0 Hz), and 100 one-cent steps.

#include <memory>

#include "dsp/dsp_module.h"

class CNoteFrequencyModule : public CDSPModule {
public:
    static constexpr int kNoteEntries = 256;
    static constexpr int kCentEntries = 100;
    // The table entry of MIDI note 0: entry 100 is A4 (note 69).
    static constexpr float kNoteIndexOffset = 31.0f;

    explicit CNoteFrequencyModule(CProcData* context);
    ~CNoteFrequencyModule() override;

    // Index 0: the audio output, kept for derived modules.
    float* SetOutput(long index, float* buffer) override;
    // Index 0: the modulation input in semitones (null: none).
    float* SetControlInput(long index, float* buffer) override;
    void Process() override;
    // With a group of at least four and the vector unit: the first four
    // modules at once, one per lane, each with its own note, fine, offset and scale,
    // from this module's input to its result, both interleaved four values
    // per control step. With `group` otherwise, module i of the first
    // `countOrIndex` converts its own input and result at positions i,
    // i + stride, ...; without, this module converts at positions
    // countOrIndex, countOrIndex + stride, ... Every form gives the values of
    // the one-module conversion.
    void ProcessGroup(long stride, long countOrIndex, CDSPModule** group) override;

    void SetNote(float note) { indexBase_ = note + 100.0f - 69.0f; }
    void SetNoteAndFlag(float note, bool flag) {
        noteFlag_ = flag;
        SetNote(note);
    }
    void SetFine(float cents) { fine_ = 0.01f * cents; }
    void SetOffsetHz(float hz) { offsetHz_ = hz; }
    void SetScale(float scale) { scale_ = scale; }
    void SetConvertEachBlock(bool convert) { convertEachBlock_ = convert; }
    bool ConvertsEachBlock() const { return convertEachBlock_; }
    // Null selects the module's own storage.
    void SetResultBuffer(float* buffer) { result_ = buffer ? buffer : ownResult_.get(); }
    float* GetResultBuffer() const { return result_; }

    // The frequency in Hz of a fractional table index, as one conversion
    // step reads it from the two tables.
    static float TableFrequency(float index);

protected:
    // One conversion of index base + fine + modulation, in units of the scale
    // per sample.
    float Convert(float modulation) const;
    void ConvertSteps(const float* input, float* result, long first, long stride) const;
    void ConvertFourLanes(CNoteFrequencyModule* const lanes[4]) const;

    float* audioOutput_;
    float* modulation_;
    float scale_ = 0.0f;
    float indexBase_ = kNoteIndexOffset;
    float fine_ = 0.0f;
    float offsetHz_ = 0.0f;
    // Set with the note by SetNoteAndFlag, for derived modules.
    bool noteFlag_ = false;

private:
    std::unique_ptr<float[]> ownResult_;
    float* result_;
    bool convertEachBlock_ = true;
};
