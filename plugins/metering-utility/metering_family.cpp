#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create) && all;
    all = registrar(CPhaseCorrelationShell::kPlugInId, 0, &CPhaseCorrelationShell::Create) && all;
    return all;
}
