#include "plugins/reverb/convolution/convolution_family.h"

#include "plugins/reverb/convolution/convolution_reverb_shell.h"

bool RegisterConvolutionReverbPlugIns(ConvolutionReverbFactoryRegistrar registrar) {
    if (!registrar) return false;
    return registrar(CConvolutionReverbShell::kPlugInId, 0, &CConvolutionReverbShell::Create);
}
