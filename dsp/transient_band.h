#pragma once
// The band geometry of the transient detector: the frequency ratio from one
// band to the next (the spread factor, at least 1.01) and the relative band
// width it gives, sqrt(F) - 1 / sqrt(F).

class CTransientDetect {
public:
    // Stores the factor (1.01 when smaller; NaN stays NaN) and the band
    // width; returns the object.
    CTransientDetect* SetBandSpreadFactor(float factor);
    float BandWidth() const { return bandWidth_; }
    float SpreadFactor() const { return spreadFactor_; }

private:
    float bandWidth_ = 0.0f;
    float spreadFactor_ = 0.0f;
};
