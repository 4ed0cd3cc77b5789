#pragma once
// One coefficient of the Dolph-Chebyshev window of length 2N + 1 at
// position n (-N .. N, 0 the centre), whose side lobes lie at r times the
// main-lobe peak (r = 0.001 is -60 dB). Not normalised to a peak of 1.
// N below 1 gives the one-tap window 1.

float DolphCheb(long N, long n, float r);
