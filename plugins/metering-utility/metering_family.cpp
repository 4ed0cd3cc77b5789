#include "plugins/metering-utility/metering_family.h"

#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/voice_enhance_shell.h"

bool RegisterMeteringPlugIns(MeteringFactoryRegistrar registrar) {
    if (!registrar) return false;
    return registrar(CBarMeterShell::kPlugInId, 0, &CBarMeterShell::Create) &&
           registrar(CVoiceEnhanceShell::kPlugInId, 0, &CVoiceEnhanceShell::Create);
}
