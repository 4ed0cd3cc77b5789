#pragma once
// A word of switch bits: switching on sets the set mask and clears the
// clear mask (the other members of a group of exclusive switches),
// switching off clears the set mask.

#include <string>
#include <vector>

#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/shape-graph/values/value_sync.h"

class ZUZVaBitmap : public ZUZValue {
public:
    static GRP<ZUZVaBitmap> Create(const std::string& name, unsigned long bits, long id, unsigned long flags,
                                   const GRP<ZUZVmBitmap>& model, unsigned long setMask, unsigned long clearMask,
                                   long tag);

    unsigned long GetSetMask() const { return setMask_; }
    unsigned long GetClearMask() const { return clearMask_; }
    // Bits in both masks are taken out of the set mask.
    bool SetMasks(unsigned long setMask, unsigned long clearMask);
    bool SetModel(const GRP<ZUZVmBitmap>& model);

    // Syncs that switch this value with others; the value holds them.
    bool AddSync(const GRP<ZUZVsBitmap>& sync);
    bool RemoveSync(const GRP<ZUZVsBitmap>& sync);
    bool ClearSyncs();
    bool EnableSyncs(bool enable);
    // Nothing while no object shows the value.
    GGeoRect<float> SyncOthers();
    GGeoRect<float> ResetSynced();

    std::string GetDebugString() const override;
    GGeoRect<float> ResetToDefault() override;
    unsigned long GetBits() const override { return bits_; }
    bool IsOn() const override { return (bits_ & setMask_) == setMask_; }
    GGeoRect<float> SetOn(bool on, bool send, bool forced, bool sync) override;
    GGeoRect<float> ReadFromControl() override;
    bool WriteToControl(bool send, bool forced) override;
    GGeoRect<float> HandleOptionClick(const GModifier& modifiers) override;
    GControl* GetControl() const override;

private:
    ~ZUZVaBitmap() override;
    ZUZVaBitmap(unsigned long bits, long id, unsigned long flags, const GRP<ZUZVmBitmap>& model,
                unsigned long setMask, unsigned long clearMask, long tag);

    unsigned long bits_;
    unsigned long setMask_;
    unsigned long clearMask_;
    GRP<ZUZVmBitmap> model_;
    std::vector<GRP<ZUZVsBitmap>> syncs_;
};
