#pragma once
// The burn of one open document: the track layout and CD-Text block come
// from the document's table of contents, rebuilt under the Red Book rules
// for the burn and back without them afterwards; the producer reads the
// disc straight from a disc-image file, renders it first into a temporary
// disc image, or has the engine render it while the recorder writes.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/burn/burn_controller.h"

class SvDocData;
class SvDocWindow;

class SvBurnDocProducer : public SvBurnProducer {
public:
    // Nothing without document data.
    static std::unique_ptr<SvBurnDocProducer> initWithDocData(SvDocData* docData, void* window = nullptr);
    ~SvBurnDocProducer() override;

    bool prepareForBurn() override;
    void getCddaData(int64_t audioOffset, int64_t audioLength, uint8_t* buffer) override;
    void dealloc_inThisThread() override;

    // The temporary disc image this producer rendered, while it exists.
    const std::optional<std::filesystem::path>& cachePath() const { return m_cachePath; }

private:
    SvBurnDocProducer(SvDocData* docData, void* window);

    SvDocData* m_docData;
    void* m_window;
    std::optional<std::filesystem::path> m_cachePath;
    bool m_began = false;
};

class SvBurnDocController : public SvBurnController {
public:
    // The window carries the sheets; the callback runs when a series has
    // ended (the window then lets the controller go).
    SvBurnDocController(SvDocWindow* docWind, SvDocData* docData, std::function<void()> seriesFinished = {})
        : m_docWind(docWind), m_docData(docData), m_seriesFinished(std::move(seriesFinished)) {}

protected:
    void* mainDocWindow() override { return m_docWind; }
    std::unique_ptr<SvBurnProducer> createBurnProducer() override;
    std::optional<std::string> createMCN() override;
    std::optional<std::string> createDiscName() override;
    std::optional<std::vector<std::unique_ptr<SvBurnTrack>>> createBurnTrackArray(SvBurnProducer* producer,
                                                                                SvCdTextBlock* block) override;
    void burnSeriesFinished() override {
        if (m_seriesFinished) m_seriesFinished();
    }

private:
    SvDocWindow* m_docWind;
    SvDocData* m_docData;
    std::function<void()> m_seriesFinished;
};

// A new path for a temporary disc image in the folder: eight hexadecimal
// digits that name no file yet; nothing when none can be found.
std::optional<std::filesystem::path> SvNewCacheFilePath(const std::filesystem::path& folder);
