#include "plugins/eq-filter/channel-eq/channel_eq_family.h"

#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"

bool RegisterChannelEqPlugIns(ChannelEqFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CMultiBandEQShell::kPlugInId, 0, &CMultiBandEQShell::Create) && all;
    all = registrar(CLinearPhaseMultiBandEQShell::kPlugInId, 0, &CLinearPhaseMultiBandEQShell::Create) && all;
    all = registrar(CSpectrumTemplateEQShell::kPlugInId, 0, &CSpectrumTemplateEQShell::Create) && all;
    return all;
}
