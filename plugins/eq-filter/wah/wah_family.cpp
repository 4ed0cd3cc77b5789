#include "plugins/eq-filter/wah/wah_family.h"

#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"

bool RegisterWahFilterPlugIns(WahFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = registrar(CWahPedalShell::kPlugInId, 0, &CWahPedalShell::Create);
    all = registrar(CModulatedFilterShell::kPlugInId, 0, &CModulatedFilterShell::Create) && all;
    return all;
}
