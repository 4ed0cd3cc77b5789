#include "plugins/modulation-pitch/modulation_family.h"

#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "plugins/modulation-pitch/tremolo_shell.h"

bool RegisterModulationPlugIns(ModulationFactoryRegistrar registrar) {
    if (!registrar) return false;
    bool all = true;
    all = registrar(CChorusShell::kPlugInId, 0, &CChorusShell::Create) && all;
    all = registrar(CFlangerShell::kPlugInId, 0, &CFlangerShell::Create) && all;
    all = registrar(CLfoDelayShell::kPlugInId, 0, &CLfoDelayShell::Create) && all;
    all = registrar(CPhaserShell::kPlugInId, 0, &CPhaserShell::Create) && all;
    all = registrar(CPhaserShell::kPlugInId, CPhaserShell::kReducedVariant, &CPhaserShell::Create) && all;
    all = registrar(CRotarySpeakerShell::kPlugInId, 0, &CRotarySpeakerShell::Create) && all;
    all = registrar(CTremoloShell::kPlugInId, 0, &CTremoloShell::Create) && all;
    all = registrar(CMultiVoiceChorusShell::kPlugInId, 0, &CMultiVoiceChorusShell::Create) && all;
    all = registrar(COrganVibratoShell::kPlugInId, 0, &COrganVibratoShell::Create) && all;
    all = registrar(CDelaySpreadShell::kPlugInId, 0, &CDelaySpreadShell::Create) && all;
    all = registrar(CBandSpreadShell::kPlugInId, 0, &CBandSpreadShell::Create) && all;
    all = registrar(CMidSideDirectionShell::kPlugInId, 0, &CMidSideDirectionShell::Create) && all;
    all = registrar(CPitchShiftShell::kPlugInId, 0, &CPitchShiftShell::Create) && all;
    all = registrar(CRingFreqShiftShell::kPlugInId, 0, &CRingFreqShiftShell::Create) && all;
    all = registrar(CPitchQuantizeShell::kPlugInId, 0, &CPitchQuantizeShell::Create) && all;
    all = registrar(CFormantPitchShell::kPlugInId, 0, &CFormantPitchShell::Create) && all;
    return all;
}
