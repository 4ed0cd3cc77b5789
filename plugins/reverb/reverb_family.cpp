#include "plugins/reverb/reverb_family.h"

#include "plugins/reverb/adsr_reverb_shell.h"
#include "plugins/reverb/basic_reverb_shell.h"
#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "plugins/reverb/simple_reverb_shell.h"

bool RegisterReverbPlugIns(ReverbFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CBasicReverbShell::kPlugInId, 0, &CBasicReverbShell::Create) && all;
    all = registrar(CSimpleReverbShell::kPlugInId, 0, &CSimpleReverbShell::Create) && all;
    all = registrar(CRoomShapeReverbShell::kPlugInId, 0, &CRoomShapeReverbShell::Create) && all;
    all = registrar(CDualBandReverbShell::kPlugInId, 0, &CDualBandReverbShell::Create) && all;
    all = registrar(CAdsrReverbShell::kPlugInId, 0, &CAdsrReverbShell::Create) && all;
    return all;
}
