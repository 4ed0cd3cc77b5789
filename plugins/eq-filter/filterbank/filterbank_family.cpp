#include "plugins/eq-filter/filterbank/filterbank_family.h"

#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"

bool RegisterFilterbankPlugIns(FilterbankFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CZellFilterbankShell::kPlugInId, 0, &CZellFilterbankShell::Create) && all;
    all = registrar(CFreqBandGateShell::kPlugInId, 0, &CFreqBandGateShell::Create) && all;
    return all;
}
