#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/images/png_fixtures.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/images/image_levels.h"
#include "toolkit/images/image_table.h"
#include "toolkit/images/platform_image.h"

namespace {

namespace fs = std::filesystem;
using png_fixtures::Folder;
using png_fixtures::ReadFile;

// The records the toolkit finds by name in these tests.
struct Records {
    std::vector<uint8_t> rgb8 = ReadFile(Folder() / "rgb8.png");
    std::vector<uint8_t> junk = std::vector<uint8_t>(40, 0x42);
    GResFormatImagePNG picture{"cache-test-picture", 0, uint32_t(rgb8.size()), rgb8.data()};
    GResFormatImagePNG broken{"cache-test-broken", 0, uint32_t(junk.size()), junk.data()};
};
Records& TheRecords() {
    static Records records;
    return records;
}
bool Lookup(const char* name, const GResFormat** out) {
    for (const GResFormat* record : {static_cast<const GResFormat*>(&TheRecords().picture),
                                     static_cast<const GResFormat*>(&TheRecords().broken)}) {
        if (std::string(name) == record->GetName()) {
            *out = record;
            return true;
        }
    }
    return false;
}

// The toolkit started in its own XDG folders, with one user image file.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("toolkit-cache-" + std::to_string(::getpid()));
        fs::create_directories(home_ / "data/Cantrix/Image");
        fs::copy_file(Folder() / "rgba8.png", home_ / "data/Cantrix/Image/12.png");
        setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home_ / "shared").c_str(), 1);
        GMain::Instance()->Stop();
        GInitInfo info(nullptr, "Senvola", nullptr);
        info.SetLookupFunction(&Lookup);
        ASSERT_TRUE(GMain::Instance()->Start(info));
        GImage::EnableCache();
    }
    void TearDown() override {
        GImage::ShutdownCache();
        GImageTable::Clear();
        GMain::Instance()->Stop();
        unsetenv("XDG_CACHE_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DATA_DIRS");
        fs::remove_all(home_);
    }
    static GCache& Cache() { return *GCache::Instance(); }
    fs::path home_;
};

TEST_F(ImageCache, ImagesByNameAreDecodedOnceAndShared) {
    GRP<GImage> first = GImage::Create("cache-test-picture");
    GRP<GImage> second = GImage::Create("cache-test-picture");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->GetName(), "cache-test-picture");

    try {
        GImage::Create("cache-test-missing");
        FAIL() << "a missing name throws";
    } catch (const GResException& e) {
        EXPECT_STREQ(e.what(), "cache-test-missing");
    }
    EXPECT_THROW(GImage::Create("cache-test-broken"), GResException);
    try {
        GImage::Create(nullptr);
        FAIL() << "a null name throws";
    } catch (const GResException& e) {
        EXPECT_STREQ(e.what(), "GImage::Create inName was NULL.");
    }
    EXPECT_FALSE(GImage::CreateFromResource(&TheRecords().broken));
}

TEST_F(ImageCache, DecodedResourcesPassThroughTheLoadTable) {
    GLevelTable invert{};
    for (int i = 0; i < 256; ++i) invert[size_t(i)] = uint8_t(255 - i);
    SetImageLoadTable(invert.data());
    GRP<GImage> image = GImage::CreateFromResource(&TheRecords().picture);
    const GLevelTable identity = GIdentityLevels();
    SetImageLoadTable(identity.data());
    ASSERT_TRUE(image);
    const png_fixtures::Expected expected = png_fixtures::ReadArgb(Folder() / "rgb8.argb", false);
    for (long x = 0; x < image->GetWidth(); ++x) {
        const uint8_t* p = image->GetPtr(x, 0);
        EXPECT_EQ(p[0], expected.argb[size_t(4 * x)]);  // alpha kept
        EXPECT_EQ(p[1], 255 - expected.argb[size_t(4 * x + 1)]);
    }
    EXPECT_EQ(GImage::CreateFromResource(&TheRecords().picture).Get(), image.Get());
    GImage::ShutdownCache();
    GImage::EnableCache();
}

TEST_F(ImageCache, PurgeDropsImagesOnlyTheCacheHolds) {
    GRP<GImage> kept = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    kept->SetName("cache-test-kept");
    GRP<GImage> dropped = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    dropped->SetName("cache-test-dropped");
    EXPECT_TRUE(GImage::AddToCache(kept));
    EXPECT_TRUE(GImage::AddToCache(dropped));
    dropped.Reset();
    GImage::PurgeCache();
    EXPECT_TRUE(Cache().HasImage("cache-test-kept"));
    EXPECT_FALSE(Cache().HasImage("cache-test-dropped"));
    EXPECT_EQ(kept->GetRefCount(), 2);

    // A second image under a taken name replaces the entry.
    GRP<GImage> other = GImage::CreateBlank(1, 1, kPixelFormatGray);
    other->SetName("cache-test-kept");
    EXPECT_FALSE(Cache().Add(other));
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_FALSE(Cache().Add(GRP<GImage>()));

    // The timer purges every 10 seconds.
    GRP<GImage> timed = GImage::CreateBlank(1, 1, kPixelFormatGray);
    timed->SetName("cache-test-timed");
    Cache().Add(timed);
    timed.Reset();
    Cache().SetLastFiredForTesting(0);
    GTimerMixin::FireAll(GCache::kPurgeIntervalMs + 1);
    EXPECT_FALSE(Cache().HasImage("cache-test-timed"));
}

TEST_F(ImageCache, RegisteredFilesAreHeldUntilTheirHoldIsReleased) {
    ASSERT_TRUE(GImage::HasCachedFile("Image_12"));  // the user's 12.png
    GRP<GImage> image;
    ASSERT_TRUE(GImage::FindCached("Image_12", image));
    EXPECT_EQ(image->GetName(), "Image_12");
    EXPECT_EQ(image->GetCacheFlags() & kCacheFileHold, kCacheFileHold);
    GImage* raw = image.Get();
    image.Reset();
    GImage::PurgeCache();
    ASSERT_TRUE(GImageTable::IsNamedCached("Image", 12));
    EXPECT_NE(GImageTable::GetNamedPlatformImage("Image", 12), nullptr);
    EXPECT_EQ(raw->GetRefCount(), 2);

    EXPECT_TRUE(GImageTable::ReleaseNamedHold("Image", 12));
    EXPECT_FALSE(GImage::ReleaseCacheFileHold("Image_12"));
    GImage::PurgeCache();
    EXPECT_FALSE(GImage::HasCachedImage("Image_12"));
    EXPECT_TRUE(GImage::HasCachedFile("Image_12"));  // loaded again on the next demand

    // A registered file that does not decode misses; its registration stays.
    ASSERT_TRUE(GImage::RegisterCacheFile("cache-test-bad", GFileRef(Folder() / "damaged_crc.png")));
    EXPECT_FALSE(GImage::RegisterCacheFile("cache-test-bad", GFileRef(Folder() / "damaged_crc.png")));
    GRP<GImage> none = GImage::CreateBlank(1, 1, kPixelFormatGray);
    EXPECT_FALSE(GImage::FindCached("cache-test-bad", none));
    EXPECT_FALSE(none);
    EXPECT_TRUE(GImage::HasCachedFile("cache-test-bad"));
}

// Adding answers whether the name was new; a second image under a cached
// name replaces the first, which keeps no hold of the cache's; the same
// image twice is cached and held once.
TEST_F(ImageCache, AddingReplacesByNameAndHoldsOnce) {
    EXPECT_FALSE(GImage::AddToCache(GRP<GImage>()));
    GRP<GImage> first = GImage::CreateBlank(1, 1, kPixelFormatGray);
    first->SetName("cache-test-twice");
    first->SetCacheFlags(kCacheFileHold);
    ASSERT_TRUE(GImage::AddToCache(first));
    EXPECT_EQ(first->GetRefCount(), 3);  // this test, the map and the hold
    EXPECT_FALSE(GImage::AddToCache(first));
    EXPECT_EQ(first->GetRefCount(), 3) << "the same image is not held twice";

    GRP<GImage> second = GImage::CreateBlank(2, 2, kPixelFormatGray);
    second->SetName("cache-test-twice");
    EXPECT_FALSE(GImage::AddToCache(second));
    GRP<GImage> found;
    ASSERT_TRUE(GImage::FindCached("cache-test-twice", found));
    EXPECT_EQ(found.Get(), second.Get());
    EXPECT_EQ(first->GetRefCount(), 1) << "the replaced image is let go, hold and all";
    EXPECT_EQ(first->GetCacheFlags() & kCacheFileHold, 0u);
}

TEST_F(ImageCache, ReleasingAHoldThatIsNotThereChangesNothing) {
    EXPECT_FALSE(GImage::ReleaseCacheFileHold("cache-test-never"));
    EXPECT_FALSE(GImage::HasCachedImage("cache-test-never"));
    GRP<GImage> plain = GImage::CreateBlank(1, 1, kPixelFormatGray);
    plain->SetName("cache-test-plain");
    ASSERT_TRUE(GImage::AddToCache(plain));
    EXPECT_FALSE(GImage::ReleaseCacheFileHold("cache-test-plain"));
    EXPECT_TRUE(GImage::HasCachedImage("cache-test-plain"));
    EXPECT_EQ(plain->GetRefCount(), 2);  // this test and the map
    EXPECT_FALSE(GImage::HasCachedFile("cache-test-plain"));
}

TEST_F(ImageCache, ResettingTheHeldImageReleasesItsHoldButACopyDoesNot) {
    GRP<GImage> image;
    ASSERT_TRUE(GImage::FindCached("Image_12", image));
    GRP<GImage> copy(new GImage(*image));
    EXPECT_EQ(copy->GetName(), "Image_12");
    copy->Reset();
    EXPECT_EQ(image->GetCacheFlags() & kCacheFileHold, kCacheFileHold);
    image->Reset();
    EXPECT_EQ(image->GetCacheFlags() & kCacheFileHold, 0u);
    EXPECT_EQ(image->GetRefCount(), 2);  // the map and this test
}

// The stamps come from a coarse clock: behind the exact reading by one of
// its steps (a scheduler tick, 10 ms at most, more on a busy machine whose
// timekeeping is late) and the millisecond's rounding, never ahead of it,
// which would make a fresh image look idle for weeks.
TEST_F(ImageCache, TakingAndLettingGoOfAnImageStampsTheToolkitClock) {
    constexpr uint32_t kLag = 250;
    GRP<GImage> image = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    const uint32_t beforeTaking = GTimer::GetMilliseconds();
    GRP<GImage> user = image;
    const uint32_t taken = GTimer::GetMilliseconds();
    EXPECT_EQ(image->ReleasedTime(), 0u) << "held";
    EXPECT_LE(image->AcquiredTime(), taken);
    EXPECT_GE(image->AcquiredTime() + kLag, beforeTaking);

    GTimer::Get()->Wait(300);
    const uint32_t beforeRelease = GTimer::GetMilliseconds();
    user.Reset();
    EXPECT_LE(image->ReleasedTime(), GTimer::GetMilliseconds());
    EXPECT_GE(image->ReleasedTime() + kLag, beforeRelease);
    EXPECT_GE(image->HeldTime() + kLag, 300u);
    EXPECT_LT(image->IdleTime(), 1000u);
}

TEST_F(ImageCache, KeepAliveImagesOutliveTheirUsersForFiveMinutes) {
    GRP<GImage> image = GImage::CreateBlank(2, 2, kPixelFormatARGB);
    image->SetName("cache-test-keep");
    image->SetCacheFlags(kCacheKeepAlive);
    GImage::AddToCache(image);
    GImage* raw = image.Get();
    image.Reset();
    GImage::PurgeCache();
    ASSERT_TRUE(GImage::HasCachedImage("cache-test-keep"));
    const uint32_t now = GTimer::GetMilliseconds();
    raw->SetStampsForTesting(now - GCache::kKeepAliveMs - 10, now - GCache::kKeepAliveMs - 5);
    GImage::PurgeCache();
    EXPECT_FALSE(GImage::HasCachedImage("cache-test-keep"));
}

TEST_F(ImageCache, VariantsAreCachedUnderTheSuffixedName) {
    GRP<GImage> source = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    source->SetName("cache-test-knob");
    *reinterpret_cast<GRGB*>(source->GetPtr(0, 0)) = GRGB(255, 255, 0, 0);
    GRP<GImage> blue = GImage::CreateVariant(source, 240, "blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->GetName(), "cache-test-knob_blue");
    // Red turned by 240 degrees: blue at the integer conversion's 254.
    EXPECT_EQ(*reinterpret_cast<const GRGB*>(blue->GetPtr(0, 0)), GRGB(255, 0, 0, 254));
    EXPECT_EQ(GImage::CreateVariant(source, 100, "blue").Get(), blue.Get());
    GImage::AddToCache(source);
    EXPECT_EQ(GImage::CreateVariant(source, 100, nullptr).Get(), source.Get());
}

TEST_F(ImageCache, NamesAreListedWhenTheCachedBytesChange) {
    GRP<GImage> image = GImage::CreateBlank(3, 3, kPixelFormatGray);
    image->SetName("cache-test-listed");
    GImage::AddToCache(image);
    const std::string names = Cache().ListNames(true);
    EXPECT_NE(names.find("cache-test-listed,"), std::string::npos);
    EXPECT_EQ(Cache().ListNames(false), "");
    GRP<GImage> more = GImage::CreateBlank(5, 5, kPixelFormatGray);
    more->SetName("cache-test-listed-too");
    GImage::AddToCache(more);
    EXPECT_NE(Cache().ListNames(false).find("cache-test-listed-too,"), std::string::npos);
}

TEST_F(ImageCache, NumberedImagesComeFromPngBytes) {
    const std::vector<uint8_t> png = ReadFile(Folder() / "rgba8.png");
    const png_fixtures::Expected expected = png_fixtures::ReadArgb(Folder() / "rgba8.argb", false);
    ASSERT_TRUE(GImageTable::SetFromPNG(7, png.data(), uint32_t(png.size())));
    EXPECT_TRUE(GImageTable::Contains(7));
    EXPECT_EQ(GImageTable::GetAlpha(7, 1, 0), expected.argb[4]);
    EXPECT_EQ(GImageTable::GetAlpha(7, 99, 0), 0);
    EXPECT_EQ(GImageTable::GetAlpha(8, 0, 0), 0);

    GImageTableInfo info;
    info.recordSize = 0;
    ASSERT_TRUE(GImageTable::GetInfo(7, &info));
    EXPECT_EQ(info.recordSize, 36u);
    EXPECT_EQ(info.number, 7u);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.reserved[0], 255u);
    EXPECT_FALSE(GImageTable::GetInfo(7, nullptr));
    EXPECT_NE(GImageTable::GetPlatformImage(&info), nullptr);
    info.recordSize = 35;
    EXPECT_EQ(GImageTable::GetPlatformImage(&info), nullptr);

    const uint8_t junk[20] = {1, 2, 3};
    EXPECT_FALSE(GImageTable::SetFromPNG(7, junk, sizeof junk));
    EXPECT_FALSE(GImageTable::Contains(7));
    ASSERT_TRUE(GImageTable::SetFromPNG(9, png.data(), uint32_t(png.size())));
    EXPECT_TRUE(GImageTable::Remove(9));
    EXPECT_FALSE(GImageTable::Remove(9));
}

}  // namespace
