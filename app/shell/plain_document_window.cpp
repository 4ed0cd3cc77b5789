#include "app/shell/plain_document_window.h"

#include <set>

#include "app/burn/burn_doc_controller.h"
#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/time_format.h"
#include "app/playback/playlist.h"
#include "platform/foundation/run_loop.h"

using platform::appkit::Rect;
using platform::appkit::TableView;

namespace {

constexpr double kWidth = 760;
constexpr double kRegionsHeight = 260;
constexpr double kTracksHeight = 220;

std::function<bool(platform::documents::Document*)>& closeRequestHandler() {
  static std::function<bool(platform::documents::Document*)> handler;
  return handler;
}

std::function<void(platform::documents::Document*)>& becameFrontHandler() {
  static std::function<void(platform::documents::Document*)> handler;
  return handler;
}

std::set<const platform::appkit::Window*>& docWindows() {
  static std::set<const platform::appkit::Window*> windows;
  return windows;
}

std::set<SvPlainDocWindow*>& plainWindows() {
  static std::set<SvPlainDocWindow*> windows;
  return windows;
}

}  // namespace

void SvPlainDocWindow::setCloseRequestHandler(std::function<bool(platform::documents::Document*)> handler) {
  closeRequestHandler() = std::move(handler);
}

void SvPlainDocWindow::setBecameFrontHandler(std::function<void(platform::documents::Document*)> handler) {
  becameFrontHandler() = std::move(handler);
}

bool SvIsDocWindow(const platform::appkit::Window* window) { return window && docWindows().count(window) != 0; }

SvPlainDocWindow::SvPlainDocWindow(SvDocData& docData) : m_docData(docData) {
  m_window = std::make_unique<platform::appkit::Window>(platform::appkit::Size{kWidth, kRegionsHeight + kTracksHeight},
                                                        platform::appkit::WindowStyle::titled);
  docWindows().insert(m_window.get());
  plainWindows().insert(this);
  auto& content = m_window->contentView();
  m_regions = content.addSubview(std::make_unique<TableView>(
      Rect{{0, 0}, {kWidth, kRegionsHeight}}, std::vector<std::string>{"Region", "Name", "Start", "Length", "Audio File"}));
  m_tracks = content.addSubview(std::make_unique<TableView>(
      Rect{{0, kRegionsHeight}, {kWidth, kTracksHeight}}, std::vector<std::string>{"Track", "Start", "Length", "Pause"}));
  m_window->setShouldCloseHandler([this]() {
    platform::documents::Document* owner = document();
    // The handler closes the document, and with it this window.
    return !(owner && closeRequestHandler()) || closeRequestHandler()(owner);
  });
  m_window->setEventObserver([this](platform::appkit::EventKind kind) {
    if (kind == platform::appkit::EventKind::leftMouseDown && document() && becameFrontHandler())
      becameFrontHandler()(document());
  });
  refresh();
}

SvPlainDocWindow::~SvPlainDocWindow() {
  // A burn still running ends with its window: its sheets go first.
  m_burnController.reset();
  plainWindows().erase(this);
  docWindows().erase(m_window.get());
  m_window->setShouldCloseHandler(nullptr);
}

SvPlainDocWindow* SvPlainDocWindow::fromHandle(void* documentWindow) {
  for (SvPlainDocWindow* window : plainWindows())
    if (static_cast<void*>(static_cast<SvDocWindow*>(window)) == documentWindow) return window;
  return nullptr;
}

void SvPlainDocWindow::doBurn() {
  // One burn at a time, and none while a bounce holds the engine.
  if (m_burnController || SvBurnController::isBurningAnywhere() || !SvEngine_IsFree()) return;
  m_burnController = std::make_unique<SvBurnDocController>(this, &m_docData, [this, alive = std::weak_ptr<bool>(m_alive)] {
    // The controller is still finishing its series: it goes a moment later.
    platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(200), [this, alive] {
      if (!alive.expired()) m_burnController.reset();
    });
  });
  m_burnController->doStartBurnSeries();
  // A document that cannot be burned was refused with an alert: no series runs.
  if (m_burnController && !m_burnController->currentSetup() && !m_burnController->isBurning())
    m_burnController.reset();
}

bool SvPlainDocWindow::isBurning() const { return m_burnController && m_burnController->isBurning(); }

void SvPlainDocWindow::bringToFront() {
  refresh();
  m_window->orderFront();
}

void SvPlainDocWindow::refresh() {
  if (document()) m_window->setTitle(document()->displayName());
  std::vector<std::vector<std::string>> regions;
  for (const auto& region : m_docData.rgnArray())
    regions.push_back({std::to_string(region->regionNumber()), region->name(),
                       SvStringFromAudioFrames(region->startAbsTime()), SvStringFromAudioFrames(region->audioLength()),
                       region->audioFilePath()});
  m_regions->setRows(regions);
  std::vector<std::vector<std::string>> tracks;
  for (const auto& track : m_docData.tracksArray())
    tracks.push_back({std::to_string(track->trackNumber()), SvStringFromAudioFrames(track->absTime()),
                      SvStringFromAudioFrames(track->trackLength()), SvStringFromAudioFrames(track->pauseLength())});
  m_tracks->setRows(tracks);
}
