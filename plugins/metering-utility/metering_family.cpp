#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "plugins/metering-utility/tempo_detect_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool registered = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create);
    registered = registrar(CNoiseReductionShell::kPlugInId, 0, &CNoiseReductionShell::Create) && registered;
    registered = registrar(CTempoDetectShell::kPlugInId, 0, &CTempoDetectShell::Create) && registered;
    return registered;
}
