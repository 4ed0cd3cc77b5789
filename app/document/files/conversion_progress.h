#pragma once
// What a file conversion reports to while it runs: the batch's progress
// sheet, or nothing. The converter calls init once, then one with the
// percentage done (0 to 100) as often as it likes, then cleanup; one answers
// false when the user stopped the conversion, which then ends as cancelled.

class SvConversionProgress {
public:
    virtual ~SvConversionProgress() = default;
    virtual void doBatchElementBit_init() {}
    virtual bool doBatchElementBit_one(double percent) = 0;
    virtual void doBatchElementBit_cleanup() {}
};
