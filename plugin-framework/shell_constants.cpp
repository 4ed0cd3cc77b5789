#include "plugin-framework/shell_constants.h"

namespace {

// Records by identifier; the same identifier always denotes the same buses.
constexpr TChannelConfiguration kRecord3 = {3, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord5 = {5, 2, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord7 = {7, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord9 = {9, 2, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord10 = {10, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord12 = {12, 2, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord14 = {14, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord16 = {16, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord17 = {17, 1, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord20 = {20, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord22 = {22, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord23 = {23, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord26 = {26, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord28 = {28, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord29 = {29, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord32 = {32, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord34 = {34, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord35 = {35, 1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord38 = {38, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord40 = {40, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord41 = {41, 1, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord44 = {44, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord46 = {46, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TChannelConfiguration kRecord47 = {47, 1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

constexpr const TChannelConfiguration* kSetA[] = {&kRecord3, &kRecord10, nullptr};
constexpr const TChannelConfiguration* kSetB[] = {&kRecord3, &kRecord7, &kRecord10, nullptr};
constexpr const TChannelConfiguration* kSetC[] = {&kRecord10, nullptr};
constexpr const TChannelConfiguration* kSetD[] = {&kRecord7, &kRecord10, nullptr};
constexpr const TChannelConfiguration* kSetE[] = {&kRecord5, &kRecord12, nullptr};
constexpr const TChannelConfiguration* kSetF[] = {&kRecord5, &kRecord9, &kRecord12, nullptr};
constexpr const TChannelConfiguration* kSetG[] = {&kRecord3, &kRecord10, &kRecord17, &kRecord23, &kRecord29, &kRecord35, &kRecord41, &kRecord47, nullptr};
constexpr const TChannelConfiguration* kSetG2[] = {&kRecord10, &kRecord23, &kRecord17, &kRecord29, &kRecord35, &kRecord41, &kRecord47, nullptr};
constexpr const TChannelConfiguration* kSetG3[] = {&kRecord3, &kRecord10, &kRecord23, &kRecord17, &kRecord29, &kRecord35, &kRecord41, &kRecord47, nullptr};
constexpr const TChannelConfiguration* kSetH[] = {&kRecord3, &kRecord7, &kRecord10, &kRecord14, &kRecord20, &kRecord26, &kRecord32, &kRecord38, &kRecord44, &kRecord16, &kRecord22, &kRecord28, &kRecord34, &kRecord40, &kRecord46, &kRecord23, &kRecord17, &kRecord29, &kRecord35, &kRecord41, &kRecord47, nullptr};
constexpr const TChannelConfiguration* kSetH1[] = {&kRecord3, &kRecord7, &kRecord10, &kRecord14, &kRecord20, &kRecord26, &kRecord32, &kRecord38, &kRecord44, &kRecord16, &kRecord22, &kRecord28, &kRecord34, &kRecord40, &kRecord46, nullptr};
constexpr const TChannelConfiguration* kSetH2[] = {&kRecord3, &kRecord7, &kRecord14, &kRecord26, &kRecord32, &kRecord38, &kRecord44, &kRecord10, &kRecord16, &kRecord28, &kRecord34, &kRecord40, &kRecord46, &kRecord17, &kRecord29, &kRecord35, &kRecord41, &kRecord47, nullptr};
constexpr const TChannelConfiguration* kSetH3[] = {&kRecord3, &kRecord7, &kRecord10, &kRecord14, &kRecord16, &kRecord17, &kRecord20, &kRecord22, &kRecord23, &kRecord26, &kRecord28, &kRecord29, &kRecord32, &kRecord34, &kRecord35, &kRecord38, &kRecord40, &kRecord41, &kRecord44, &kRecord46, &kRecord47, nullptr};

constexpr TShellConstants kShells[] = {
    {"CWahPedalShell", 155, kSetE, 15, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CBasicReverbShell", 192, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kOneOutputOrMore, 2.0f, 4.0f}, TShellConstants::kBaseAnswer},
    {"CFiveBandEQShell", 173, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CRotarySpeakerShell", 230, kSetD, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CTunerShell", 239, kSetG, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CWidthGainBalanceShell", 254, kSetC, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CChorusShell", 145, kSetH, 4, {TPerformanceRule::kOneOutputOrMore, 2.0f, 3.0f}, TShellConstants::kBaseAnswer},
    {"CAdsrReverbShell", 166, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kDelayFromDSP},
    {"CZellFilterbankShell", 221, kSetD, 65, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CPhaserShell", 152, kSetH, 19, {TPerformanceRule::kPerOutput, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CGainUtilityShell", 183, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 0.5f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMaximizerShell", 193, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CBassAmpModelShell", 257, kSetA, 131, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CDeEsserShell", 160, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CNoiseReductionShell", 195, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 6.0f, 2.0f}, 1024},
    {"CHarmonicExciterShell", 197, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 4.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFlangerShell", 146, kSetH, 5, {TPerformanceRule::kPerOutput, 2.0f, -1.0f}, TShellConstants::kBaseAnswer},
    {"CLimiterShell", 199, kSetG, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"COrganVibratoShell", 229, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CSubOctaveShell", 187, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CTremoloShell", 185, kSetH, 9, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMultiVoiceChorusShell", 161, kSetH1, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CExpanderShell", 156, kSetE, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CRoomShapeReverbShell", 178, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 2.0f, 2.0f}, TShellConstants::kBaseAnswer},
    {"CDelaySpreadShell", 258, kSetB, 5, {TPerformanceRule::kOneOutputOrMore, 2.0f, 3.0f}, TShellConstants::kBaseAnswer},
    {"CTransientShaperShell", 157, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CGuitarAmpModelShell", 245, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CThresholdGateShell", 179, kSetE, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"COverdriveShell", 165, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CTapeEchoShell", 147, kSetA, 24, {TPerformanceRule::kPerOutput, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CModulatedFilterShell", 162, kSetF, 31, {TPerformanceRule::kOneOutputOrMore, 2.0f, 5.0f}, TShellConstants::kBaseAnswer},
    {"CBitReductionShell", 163, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CCompressorShell", 154, kSetE, 26, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CConvolutionReverbShell", 231, kSetH2, 85, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CDistortionShell", 164, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMeterSuiteShell", 240, kSetG2, 23, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CPitchShiftShell", 159, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 1.0f, 2.0f}, TShellConstants::kBaseAnswer},
    {"CSimpleReverbShell", 150, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CSimpleGateShell", 180, kSetE, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CTempoDetectShell", 242, kSetA, 16, {TPerformanceRule::kOneOutputOrMore, 5.0f, 6.0f}, TShellConstants::kDelayFromDSP},
    {"COrganDistortionShell", 228, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CVoiceEnhanceShell", 264, kSetA, 11, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CDualDelayShell", 148, kSetB, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMultibandCompressorShell", 194, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 2.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CBarMeterShell", 255, kSetG3, 2, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CDualBandReverbShell", 151, kSetB, 21, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFreqBandGateShell", 168, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 1.0f, 0.0f}, 1024},
    {"CBandSpreadShell", 198, kSetD, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CClipDriveShell", 191, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 5.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFormantPitchShell", 249, kSetA, 10, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMultiTapDelayShell", 248, kSetH3, 710, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CPitchQuantizeShell", 235, kSetA, 59, {TPerformanceRule::kConstant, 12.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CMidSideDirectionShell", 182, kSetD, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CLfoDelayShell", 181, kSetH, 20, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CPhaseModDistortShell", 196, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kOneOutputOrMore, 2.0f, 3.0f}, TShellConstants::kDelayFromDSP},
    {"CPhaseCorrelationShell", 241, kSetC, 1, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CRingFreqShiftShell", 252, kSetF, 32, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CSimpleCompressorShell", 176, kSetE, TShellConstants::kBaseAnswer, {TPerformanceRule::kPerOutput, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    // The single-band and legacy EQ and filter shells, the sample delay and the channel EQ faces.
    {"CPeakBandShell", 139, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CHighPassCascadeShell", 141, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CLowPassCascadeShell", 140, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFixedShelfEQShell", 167, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CHighShelf1Shell", 143, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CLowShelf1Shell", 142, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFixedHighPassShell", 172, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CFixedLowPassShell", 171, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CThreeBandEQShell", 174, kSetA, TShellConstants::kBaseAnswer, {TPerformanceRule::kConstant, 1.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CSampleDelayShell", 259, kSetB, 4, {TPerformanceRule::kOneOutputOrMore, 2.0f, 3.0f}, TShellConstants::kBaseAnswer},
    {"CMultiBandEQShell", 236, kSetA, 58, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kBaseAnswer},
    {"CLinearPhaseMultiBandEQShell", 243, kSetA, 58, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kDelayFromDSP},
    {"CSpectrumTemplateEQShell", 246, kSetG, 33, {TPerformanceRule::kBaseAnswer, 0.0f, 0.0f}, TShellConstants::kDelayFromDSP},
};

}  // namespace

const TConfigurationTable kConfigurationSetA = kSetA;
const TConfigurationTable kConfigurationSetB = kSetB;
const TConfigurationTable kConfigurationSetC = kSetC;
const TConfigurationTable kConfigurationSetD = kSetD;
const TConfigurationTable kConfigurationSetE = kSetE;
const TConfigurationTable kConfigurationSetF = kSetF;
const TConfigurationTable kConfigurationSetG = kSetG;
const TConfigurationTable kConfigurationSetG2 = kSetG2;
const TConfigurationTable kConfigurationSetG3 = kSetG3;
const TConfigurationTable kConfigurationSetH = kSetH;
const TConfigurationTable kConfigurationSetH1 = kSetH1;
const TConfigurationTable kConfigurationSetH2 = kSetH2;
const TConfigurationTable kConfigurationSetH3 = kSetH3;

float TPerformanceRule::Evaluate(long outputs, float baseAnswer) const {
    switch (kind) {
    case kConstant:
        return a;
    case kPerOutput:
        return a * static_cast<float>(outputs) + b;
    case kOneOutputOrMore:
        return outputs == 1 ? a : b;
    default:
        return baseAnswer;
    }
}

const TShellConstants* FindShellConstants(long plugInId) {
    for (const TShellConstants& shell : kShells) {
        if (shell.plugInId == plugInId) return &shell;
    }
    return nullptr;
}

const TShellConstants* GetShellConstantsTable(long* count) {
    if (count) *count = static_cast<long>(sizeof kShells / sizeof kShells[0]);
    return kShells;
}
