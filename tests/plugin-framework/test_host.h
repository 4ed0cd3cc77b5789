#pragma once
// A host for plug-in tests: records notifications, answers tempo queries
// from settable fields and speaker positions from a table.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "plugin-framework/host.h"

class CTestHost : public CHost {
public:
    struct Notification {
        long index;
        long code;
        bool operator==(const Notification&) const = default;
    };

    void Notify(long index, long code) override { notifications.push_back({index, code}); }
    void PrepareNotify(long index) override { prepared.push_back(index); }
    void GetTempoInfo(long position, long frames, int32_t* record) override {
        ++tempoQueries;
        lastTempoPosition = position;
        lastTempoFrames = frames;
        record[kTempoMilliBpm] = milliBpm;
        record[kTempoNumerator] = numerator;
        record[kTempoDenominator] = denominator;
        record[kTempoNextTick] = nextTick;
        record[kTempoFramesToTick] = framesToTick;
        record[kTempoTicksPerQuarter] = ticksPerQuarter;
        record[kTempoPositionValid] = positionValid;
    }
    float GetChannelPosition(long layout, long channel) override {
        return channelPosition ? channelPosition(layout, channel) : kNoChannelPosition;
    }

    std::vector<Notification> notifications;
    std::vector<long> prepared;
    int tempoQueries = 0;
    long lastTempoPosition = 0;
    long lastTempoFrames = 0;
    int32_t milliBpm = 120000;
    int32_t numerator = 4;
    int32_t denominator = 4;
    int32_t nextTick = 0;
    int32_t framesToTick = 0;
    int32_t ticksPerQuarter = 15360;
    int32_t positionValid = 0;
    std::function<float(long, long)> channelPosition;
};
