#include "plugins/delay/delay_family.h"

#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"

bool RegisterDelayPlugIns(DelayFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CTapeEchoShell::kPlugInId, 0, &CTapeEchoShell::Create) && all;
    all = registrar(CDualDelayShell::kPlugInId, 0, &CDualDelayShell::Create) && all;
    all = registrar(CSampleDelayShell::kPlugInId, 0, &CSampleDelayShell::Create) && all;
    all = registrar(CMultiTapDelayShell::kPlugInId, 0, &CMultiTapDelayShell::Create) && all;
    return all;
}
