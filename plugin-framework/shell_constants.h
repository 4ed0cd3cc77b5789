#pragma once
// The fixed answers of the built-in plug-in shells: their channel
// configuration sets, and where a shell answers with a constant, its
// controller count, processing cost and delay.

#include "plugin-framework/channel_configuration.h"

// Configuration sets in table order (null-terminated).
extern const TConfigurationTable kConfigurationSetA;
extern const TConfigurationTable kConfigurationSetB;
extern const TConfigurationTable kConfigurationSetC;
extern const TConfigurationTable kConfigurationSetD;
extern const TConfigurationTable kConfigurationSetE;
extern const TConfigurationTable kConfigurationSetF;
extern const TConfigurationTable kConfigurationSetG;
extern const TConfigurationTable kConfigurationSetG2;
extern const TConfigurationTable kConfigurationSetG3;
extern const TConfigurationTable kConfigurationSetH;
extern const TConfigurationTable kConfigurationSetH1;
extern const TConfigurationTable kConfigurationSetH2;
extern const TConfigurationTable kConfigurationSetH3;

// How a shell computes its processing cost from its output channel count.
struct TPerformanceRule {
    enum Kind { kBaseAnswer, kConstant, kPerOutput, kOneOutputOrMore };
    Kind kind;
    float a;  // constant; per-output factor; cost for one output
    float b;  // per-output offset; cost for more outputs
    float Evaluate(long outputs, float baseAnswer) const;
};

struct TShellConstants {
    static constexpr long kBaseAnswer = -1;
    static constexpr long kDelayFromDSP = -2;

    const char* shellName;
    long plugInId;
    TConfigurationTable configurations;
    long controllerCount;   // kBaseAnswer: counted from the controller list
    TPerformanceRule performance;
    long delaySamples;      // kBaseAnswer, kDelayFromDSP or a constant
};

// The constants of the shell with that plug-in ID, or null.
const TShellConstants* FindShellConstants(long plugInId);
// Every listed shell; `count` receives their number.
const TShellConstants* GetShellConstantsTable(long* count);
