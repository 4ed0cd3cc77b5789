#include "plugins/dynamics/dynamics_family.h"

#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/de_esser_shell.h"
#include "plugins/dynamics/expander_shell.h"
#include "plugins/dynamics/limiter_shell.h"
#include "plugins/dynamics/maximizer_shell.h"
#include "plugins/dynamics/multiband_shell.h"
#include "plugins/dynamics/noise_gate_shell.h"
#include "plugins/dynamics/simple_compressor_shell.h"
#include "plugins/dynamics/simple_gate_shell.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "plugins/dynamics/width_gain_balance_shell.h"

bool RegisterDynamicsPlugIns(DynamicsFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CCompressorShell::kPlugInId, 0, &CCompressorShell::Create) && all;
    all = registrar(CLimiterShell::kPlugInId, 0, &CLimiterShell::Create) && all;
    all = registrar(CMaximizerShell::kPlugInId, 0, &CMaximizerShell::Create) && all;
    all = registrar(CMultibandCompressorShell::kPlugInId, 0, &CMultibandCompressorShell::Create) && all;
    all = registrar(CWidthGainBalanceShell::kPlugInId, 0, &CWidthGainBalanceShell::Create) && all;
    all = registrar(CSimpleGateShell::kPlugInId, 0, &CSimpleGateShell::Create) && all;
    all = registrar(CThresholdGateShell::kPlugInId, 0, &CThresholdGateShell::Create) && all;
    all = registrar(CTransientShaperShell::kPlugInId, 0, &CTransientShaperShell::Create) && all;
    all = registrar(CExpanderShell::kPlugInId, 0, &CExpanderShell::Create) && all;
    all = registrar(CSimpleCompressorShell::kPlugInId, 0, &CSimpleCompressorShell::Create) && all;
    all = registrar(CDeEsserShell::kPlugInId, 0, &CDeEsserShell::Create) && all;
    return all;
}
