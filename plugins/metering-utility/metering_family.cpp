#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/tuner_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create) && all;
    all = registrar(CTunerShell::kPlugInId, 0, &CTunerShell::Create) && all;
    return all;
}
