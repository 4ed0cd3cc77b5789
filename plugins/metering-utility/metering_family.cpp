#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "plugins/metering-utility/sub_octave_shell.h"
#include "plugins/metering-utility/tempo_detect_shell.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "plugins/metering-utility/voice_enhance_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool registered = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create);
    registered = registrar(CNoiseReductionShell::kPlugInId, 0, &CNoiseReductionShell::Create) && registered;
    registered = registrar(CTempoDetectShell::kPlugInId, 0, &CTempoDetectShell::Create) && registered;
    registered = registrar(CGainUtilityShell::kPlugInId, 0, &CGainUtilityShell::Create) && registered;
    registered = registrar(CHarmonicExciterShell::kPlugInId, 0, &CHarmonicExciterShell::Create) && registered;
    registered = registrar(CSubOctaveShell::kPlugInId, 0, &CSubOctaveShell::Create) && registered;
    registered = registrar(CVoiceEnhanceShell::kPlugInId, 0, &CVoiceEnhanceShell::Create) && registered;
    registered = registrar(CPhaseCorrelationShell::kPlugInId, 0, &CPhaseCorrelationShell::Create) && registered;
    registered = registrar(CTunerShell::kPlugInId, 0, &CTunerShell::Create) && registered;
    registered = registrar(CMeterSuiteShell::kPlugInId, 0, &CMeterSuiteShell::Create) && registered;
    return registered;
}
