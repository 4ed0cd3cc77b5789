#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/tempo_detect_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool ok = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create);
    ok = registrar(CTempoDetectShell::kPlugInId, 0, &CTempoDetectShell::Create) && ok;
    return ok;
}
