#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/sub_octave_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool ok = registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create);
    ok = registrar(CGainUtilityShell::kPlugInId, 0, &CGainUtilityShell::Create) && ok;
    ok = registrar(CHarmonicExciterShell::kPlugInId, 0, &CHarmonicExciterShell::Create) && ok;
    ok = registrar(CSubOctaveShell::kPlugInId, 0, &CSubOctaveShell::Create) && ok;
    return ok;
}
