#pragma once
// The two faces of the channel EQ base: the multi-band channel EQ (eight
// bands, or four for reduced hosts) and the linear-phase EQ. Each only
// chooses its variant and supplies the frequency grid of its curves.

#include <cstdint>

#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"

class CMultiBandEQShell : public CChannelEQShellBasis {
public:
    static constexpr long kPlugInId = 236;
    static constexpr long kPoints = 480;
    // Variant 1 is the four-band face.
    explicit CMultiBandEQShell(int32_t variant);
    static CPlugInShell* Create(int32_t variant);

protected:
    long GetDisplayPointCount() const override { return kPoints; }
    const float* GetDisplayFrequencies() const override;
    const float* GetDisplayPositions() const override;
};

class CLinearPhaseMultiBandEQShell : public CChannelEQShellBasis {
public:
    static constexpr long kPlugInId = 243;
    static constexpr long kPoints = 528;
    CLinearPhaseMultiBandEQShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    long GetDisplayPointCount() const override { return kPoints; }
    const float* GetDisplayFrequencies() const override;
    const float* GetDisplayPositions() const override;
};
