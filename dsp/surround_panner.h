#pragma once
// Turns one source position (angle in degrees, radius) into one gain per
// output speaker of a layout given as speaker angles (above 360: the
// low-frequency speaker). A calculator without audio buffers; a gain set is
// recomputed only when something changed.

#include <cstdint>
#include <vector>

class CSurroundPanner {
public:
    enum ChangeBits : uint32_t { kGainsChanged = 1, kWidthsChanged = 2 };

    struct Speaker {
        long index;
        float angle;
        float lateral;
        float frontBack;
        long partner;
    };

    // speakers is limited to 0 .. 32 (the activity mask has 32 bits).
    CSurroundPanner(const float* angles, float* gains, long speakers, bool angularLaw, bool fullLevel);
    virtual ~CSurroundPanner();

    bool SetActiveSpeakers(unsigned long mask);
    bool SetSpeakerActive(long index, bool on);
    bool SetCenterActive(bool on);
    void SetRadius(float radius);
    void SetSpread(float spread) { SetRadius(1.0f - spread); }
    bool CalculateGains(float level, float* gains);

    // Settings the owner writes directly and marks in changeFlags.
    float panAngle = 0.0f;
    float lfeLevel = 1.0f;
    float centreLevel = 1.0f;
    float frontWidth = 1.0f;
    float rearWidth = 1.0f;
    float depthScale = 1.0f;
    uint32_t changeFlags = 0;
    bool fullLevel;

    long GetCentreIndex() const { return centreIndex_; }
    long GetLfeIndex() const { return lfeIndex_; }
    long GetActiveCount() const { return long(table_.size()); }
    const Speaker& GetSpeaker(long position) const { return table_[position]; }
    long GetSpeakerCount() const { return speakerCount_; }

private:
    void VectorGains(float g, float* gains) const;
    void ApplyWidths(float* gains) const;
    void CentreAndLfe(float g, float* gains) const;

    std::vector<float> angles_;
    float* defaultGains_;
    float defaultLevel_ = 1.0f;
    float radius_ = 1.0f;
    long speakerCount_;
    std::vector<Speaker> table_;
    std::vector<uint8_t> active_;
    long lfeIndex_ = -1;
    long centreIndex_ = -1;
    bool angularLaw_;
};
