#pragma once
// The base of the image operations that compute a destination image from
// none, one or two source images row by row. The base makes the destination
// when none is given, keeps three one-row work buffers and calls the
// subclass's processing for the number of sources set. Failures are false.

#include <cstdint>
#include <memory>

#include "toolkit/images/blend_modes.h"
#include "toolkit/images/image.h"

class GImgOperator {
public:
    GImgOperator() = default;
    virtual ~GImgOperator();
    GImgOperator(const GImgOperator&) = delete;
    GImgOperator& operator=(const GImgOperator&) = delete;

    virtual GRP<GImage> CreateDest(long width, long height, int32_t format);
    // In place on the destination, with source 1, with sources 1 and 2.
    virtual bool Process0() { return false; }
    virtual bool Process1() { return false; }
    virtual bool Process2() { return false; }

    bool Run();
    // With a source: out receives a new destination of the source's size and
    // format. Without: the caller's image itself is worked on in place.
    void SetDestination(GRP<GImage>& out);
    void SetSource1(const GRP<GImage>& source) { source1_ = source; }
    void SetSource2(const GRP<GImage>& source) { source2_ = source; }
    const GRP<GImage>& GetDestination() const { return destination_; }

    // Work buffer 0, 1 or 2 (destination width x its pixel size); with
    // y >= 0, row y of the destination (0) or a source (1, 2) read into it.
    uint8_t* GetRow(int which, long y);
    uint8_t* GetPtr(int which, long x, long y) const;

protected:
    const GRP<GImage>& Image(int which) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t destinationRowBytes_ = 0;
    int32_t source1RowBytes_ = 0;
    int32_t source2RowBytes_ = 0;
    GRP<GImage> destination_;
    GRP<GImage> source1_;
    GRP<GImage> source2_;
    GMode mode_;

private:
    std::unique_ptr<uint8_t[]> rows_[3];
    size_t rowLength_ = 0;
};
