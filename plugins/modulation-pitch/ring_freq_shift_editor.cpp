#include "plugins/modulation-pitch/ring_freq_shift_shell.h"

void CRingFreqShiftShell::BuildEditor() {}
