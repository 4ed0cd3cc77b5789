#include "toolkit/planes/layer_container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "toolkit/foundation/stream.h"

namespace {

namespace fs = std::filesystem;
using F = GImgFunctor;

// A new container holds no layers, has serial 0 and nothing to save.
TEST(LayerContainer, ANewContainerIsEmptyAndClean) {
    GLayerContainer container;
    EXPECT_TRUE(container.Entries().empty());
    EXPECT_EQ(container.GetSerial(), 0);
    EXPECT_FALSE(container.IsDirty());
    EXPECT_EQ(container.FindByKey(0), nullptr);
}

class LayerContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("layer-container-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        index_ = GFileRef(folder_ / "App.idx");
        data_ = GFileRef(folder_ / "App.db");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A pair whose keys differ in height, written to a stream.
    static std::vector<uint8_t> PairBytes(float from, float to) {
        GImgPlaneSetPair pair(16, 16);
        GImgPlane plane("Plane 0");
        plane.SetParam(F::kHeight, from);
        pair.AddPlane(plane);
        pair.SetCurrentKey(1);
        pair.SetPlaneParam(F::kHeight, to);
        std::vector<uint8_t> room(1 << 16);
        GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
        out << pair;
        room.resize(out.GetPosition());
        return room;
    }

    static bool Store(GLayerContainer& c, const std::vector<uint8_t>& bytes, long count, std::vector<GImageIndex>& out,
                      int* calls = nullptr) {
        GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
        return c.RenderAndStore(in, count, out, [calls] {
            if (calls) ++*calls;
        });
    }

    fs::path folder_;
    GFileRef index_, data_;
};

TEST_F(LayerContainerTest, AnEmptyCacheWritesTwoHeaders) {
    GLayerContainer c;
    c.SetFiles(index_, data_);
    EXPECT_TRUE(c.NeedsSave());
    c.SaveAtStop();
    EXPECT_EQ(fs::file_size(folder_ / "App.idx"), 16u);
    EXPECT_EQ(fs::file_size(folder_ / "App.db"), 16u);
    EXPECT_FALSE(c.NeedsSave());
}

TEST_F(LayerContainerTest, RenderedDesignsAreStoredOnceAndSurviveAReload) {
    GLayerContainer c;
    c.SetFiles(index_, data_);
    const std::vector<uint8_t> pair = PairBytes(0.2f, 0.6f);
    std::vector<GImageIndex> first;
    int calls = 0;
    ASSERT_TRUE(Store(c, pair, 3, first, &calls));
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(c.Entries().size(), 3u);
    EXPECT_TRUE(c.IsDirty());
    for (const GImageIndex& index : first) EXPECT_EQ(index.flags, 3);

    // The same design again finds every frame by its key.
    std::vector<GImageIndex> again;
    ASSERT_TRUE(Store(c, pair, 3, again));
    EXPECT_EQ(c.Entries().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again[i].key, first[i].key);
    // A single frame is the first key, already stored.
    std::vector<GImageIndex> single;
    ASSERT_TRUE(Store(c, pair, 1, single));
    EXPECT_EQ(single.at(0).number, first[0].number);
    std::vector<GImageIndex> none;
    EXPECT_FALSE(Store(c, pair, 0, none));

    ASSERT_TRUE(c.Save());
    GLayerContainer loaded;
    loaded.SetFiles(index_, data_);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetSerial(), c.GetSerial());
    ASSERT_EQ(loaded.Entries().size(), 3u);
    for (const auto& [number, entry] : loaded.Entries()) {
        const GLayerContainer::TEntry& saved = c.Entries().at(number);
        EXPECT_EQ(entry.index.key, saved.index.key);
        EXPECT_EQ(entry.index.word, saved.index.word);
        EXPECT_GE(entry.index.word, 16);
        EXPECT_EQ(entry.index.flags & 3, 2);
        GImageLayer layer;
        ASSERT_TRUE(loaded.GetLayer(entry.index, layer));
        ASSERT_EQ(layer.Infos().size(), 1u);
        EXPECT_EQ(layer.Infos().front().image->GetWidth(), saved.layer.Infos().front().image->GetWidth());
    }
    GImageLayer unknown;
    EXPECT_FALSE(loaded.GetLayer(GImageIndex(999, 0), unknown));
}

void Overwrite(const fs::path& path, size_t offset, int32_t value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(reinterpret_cast<const char*>(&value), 4);
}

TEST_F(LayerContainerTest, DamagedFilesAreRefusedAndDeletedAtStart) {
    {
        GLayerContainer c;
        c.SetFiles(index_, data_);
        std::vector<GImageIndex> out;
        Store(c, PairBytes(0.3f, 0.5f), 2, out);
        ASSERT_TRUE(c.Save());
    }
    // An index file of another tag is simply not loaded.
    Overwrite(folder_ / "App.idx", 0, 0x12345678);
    GLayerContainer wrongTag;
    wrongTag.SetFiles(index_, data_);
    EXPECT_FALSE(wrongTag.Load());
    EXPECT_TRUE(wrongTag.Entries().empty());
    Overwrite(folder_ / "App.idx", 0, static_cast<int32_t>(GLayerContainer::kTag));

    // A data file of version 4 throws; the start deletes both files.
    Overwrite(folder_ / "App.db", 4, 4);
    GLayerContainer newer;
    newer.LoadAtStart(index_, data_);
    EXPECT_TRUE(newer.Entries().empty());
    EXPECT_FALSE(fs::exists(folder_ / "App.idx"));
    EXPECT_FALSE(fs::exists(folder_ / "App.db"));
}

TEST_F(LayerContainerTest, TruncatedDataLeavesTheCacheEmpty) {
    {
        GLayerContainer c;
        c.SetFiles(index_, data_);
        std::vector<GImageIndex> out;
        Store(c, PairBytes(0.3f, 0.5f), 2, out);
        ASSERT_TRUE(c.Save());
    }
    fs::resize_file(folder_ / "App.db", fs::file_size(folder_ / "App.db") - 10);
    GLayerContainer c;
    c.SetFiles(index_, data_);
    EXPECT_THROW(c.Load(), std::runtime_error);
    EXPECT_TRUE(c.Entries().empty());
    c.LoadAtStart(index_, data_);
    EXPECT_FALSE(fs::exists(folder_ / "App.db"));
}

TEST_F(LayerContainerTest, OneStreamHoldsHeaderIndexesAndLayers) {
    GLayerContainer c;
    std::vector<GImageIndex> out;
    Store(c, PairBytes(0.3f, 0.5f), 2, out);
    std::vector<uint8_t> room(1 << 16);
    GMemoryStream stream(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
    c.WriteTo(stream);
    GMemoryStream in(static_cast<const void*>(room.data()), stream.GetPosition(), kNativeOrder);
    GLayerContainer::CheckHeader(in);
    EXPECT_EQ(GReadInt32(in), c.GetSerial());
    EXPECT_EQ(GReadInt32(in), 2);
    GImageIndex first;
    in >> first;
    EXPECT_EQ(first.key, out[0].key);

    const int32_t words[2] = {static_cast<int32_t>(GLayerContainer::kTag), 4};
    GMemoryStream newer(static_cast<const void*>(words), sizeof words, kNativeOrder);
    EXPECT_THROW(GLayerContainer::CheckHeader(newer), std::runtime_error);
}

TEST_F(LayerContainerTest, MissingFilesLoadNothing) {
    GLayerContainer c;
    c.SetFiles(index_, data_);
    EXPECT_FALSE(c.Load());
    EXPECT_FALSE(c.DeleteFiles());
}

}  // namespace
