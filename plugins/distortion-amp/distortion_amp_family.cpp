#include "plugins/distortion-amp/distortion_amp_family.h"

#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"

bool RegisterDistortionAmpPlugIns(DistortionAmpFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(COverdriveShell::kPlugInId, 0, &COverdriveShell::Create) && all;
    all = registrar(CDistortionShell::kPlugInId, 0, &CDistortionShell::Create) && all;
    all = registrar(CBitReductionShell::kPlugInId, 0, &CBitReductionShell::Create) && all;
    all = registrar(COrganDistortionShell::kPlugInId, 0, &COrganDistortionShell::Create) && all;
    all = registrar(CClipDriveShell::kPlugInId, 0, &CClipDriveShell::Create) && all;
    all = registrar(CPhaseModDistortShell::kPlugInId, 0, &CPhaseModDistortShell::Create) && all;
    all = registrar(CBassAmpModelShell::kPlugInId, 0, &CBassAmpModelShell::Create) && all;
    all = registrar(CGuitarAmpModelShell::kPlugInId, 0, &CGuitarAmpModelShell::Create) && all;
    return all;
}
