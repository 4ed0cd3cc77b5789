#pragma once
// A sine and cosine pair read from one shared 1024-entry table with
// four-point interpolation. The phase advances by the increment input (table
// entries per sample, one value per control step), scaled by 2^(pitch / 12)
// when a pitch input in semitones is connected; a negative increment runs
// the phase backwards. The second output can be turned by a phase offset, so
// that it carries sin(angle + 2 pi x offset) instead of the cosine.
//
// A note (with fine tuning, an offset in Hz and a modulation input in
// semitones) adds what its modulation moves it by: the note's increment at
// each control step less its static increment, the note without
// modulation. With no modulation connected the note changes nothing and the
// increment input alone sets the speed.

#include "dsp/note_frequency_module.h"

class CQuadOscillator : public CNoteFrequencyModule {
public:
    static constexpr long kTableLength = 1024;
    enum Output : long { kSineOutput = 0, kSecondOutput = 1 };
    enum Input : long { kNoteModulationInput = 0, kIncrementInput = 1, kPitchInput = 2 };

    explicit CQuadOscillator(CProcData* context);

    float* SetOutput(long index, float* buffer) override;
    float* SetInput(long index, float* buffer) override;
    void Reset() override;
    void Process() override;
    // A group runs each oscillator on its own.
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    // The note setters of the conversion, each followed by the new static
    // increment.
    void SetNote(float note);
    void SetNoteAndFlag(float note, bool flag);
    void SetFine(float cents);
    void SetOffsetHz(float hz);
    // Table entries per sample of the note without modulation, at most half
    // the table (no lower limit).
    float GetStaticIncrement() const { return staticIncrement_; }

    // turns: 0.25 makes the second output the cosine (the default), 0.75 its
    // negative, 0 the sine itself.
    void SetPhaseOffset(float turns);
    float GetPhase() const { return phase_; }

    // One table entry: sine and cosine of one angle.
    struct TPair {
        float s, c;
    };

private:
    // Inline so that the per-sample loop keeps it in line.
    void LoadCache(const TPair* table, long index) {
        for (long p = 0; p < 4; ++p) {
            cacheSin_[p] = table[index + p].s;
            cacheCos_[p] = table[index + p].c;
        }
        cachedIndex_ = index;
    }
    void TurnSecondOutput(long frames);
    void UpdateStaticIncrement();

    float* sine_;
    float* second_;
    float* increment_;
    float* pitch_;
    float offsetCos_ = 0.0f;
    float offsetSin_ = 1.0f;
    float cacheSin_[4] = {};
    float cacheCos_[4] = {};
    float phase_ = 0.0f;
    float staticIncrement_ = 0.0f;
    long cachedIndex_ = -1;
};
