#include "plugins/eq-filter/eq_filter_family.h"

#include "plugins/eq-filter/five_band_eq_shell.h"
#include "plugins/eq-filter/legacy_eq_shells.h"
#include "plugins/eq-filter/single_band_shells.h"

bool RegisterEqFilterPlugIns(EqFilterFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CFiveBandEQShell::kPlugInId, 0, &CFiveBandEQShell::Create) && all;
    all = registrar(CPeakBandShell::kPlugInId, 0, &CPeakBandShell::Create) && all;
    all = registrar(CLowPassCascadeShell::kPlugInId, 0, &CLowPassCascadeShell::Create) && all;
    all = registrar(CHighPassCascadeShell::kPlugInId, 0, &CHighPassCascadeShell::Create) && all;
    all = registrar(CLowShelf1Shell::kPlugInId, 0, &CLowShelf1Shell::Create) && all;
    all = registrar(CHighShelf1Shell::kPlugInId, 0, &CHighShelf1Shell::Create) && all;
    all = registrar(CFixedLowPassShell::kPlugInId, 0, &CFixedLowPassShell::Create) && all;
    all = registrar(CFixedHighPassShell::kPlugInId, 0, &CFixedHighPassShell::Create) && all;
    all = registrar(CFixedShelfEQShell::kPlugInId, 0, &CFixedShelfEQShell::Create) && all;
    all = registrar(CThreeBandEQShell::kPlugInId, 0, &CThreeBandEQShell::Create) && all;
    return all;
}
