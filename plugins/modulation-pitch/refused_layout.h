#pragma once
// What a modulation shell's init answers when its DSP refuses the channel
// layout the host chose: the shell builds no parameters and stays silent.

constexpr long kRefusedLayout = -1001;
