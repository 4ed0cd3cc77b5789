#pragma once
// A document's window until the full document window takes its place: the
// document's name as the title and two tables, its regions and its tracks,
// refreshed whenever the document data changes.

#include <functional>
#include <memory>

#include "app/document/document_window.h"
#include "platform/appkit/window.h"

class SvBurnDocController;
class SvDocData;

class SvPlainDocWindow : public SvDocWindow {
 public:
  explicit SvPlainDocWindow(SvDocData& docData);
  ~SvPlainDocWindow() override;

  // Told when the user closes the window (the document closes with it) and
  // when the window becomes the front one.
  static void setCloseRequestHandler(std::function<bool(platform::documents::Document*)> handler);
  static void setBecameFrontHandler(std::function<void(platform::documents::Document*)> handler);

  void dataChange_structureInit() override { refresh(); }
  void dataChange_structure() override { refresh(); }
  void dataChange_marker() override { refresh(); }
  void dataChange_text() override { refresh(); }
  void bringToFront() override;
  // Starts the burn of the document: the setup sheet on this window.
  void doBurn() override;
  bool isBurning() const override;
  // The window that owns a burn while one runs.
  SvBurnDocController* burnController() const { return m_burnController.get(); }

  // The plain window behind a document window as the burn and the batches
  // name it; null for anything else.
  static SvPlainDocWindow* fromHandle(void* documentWindow);

  platform::appkit::Window& window() { return *m_window; }
  platform::appkit::TableView& regionsTable() { return *m_regions; }
  platform::appkit::TableView& tracksTable() { return *m_tracks; }
  // Region rows: number, name, start, length, audio file; track rows:
  // number, start, length, pause.
  void refresh();

 private:
  SvDocData& m_docData;
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::TableView* m_regions = nullptr;
  platform::appkit::TableView* m_tracks = nullptr;
  std::unique_ptr<SvBurnDocController> m_burnController;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Whether the window is one of a document's.
bool SvIsDocWindow(const platform::appkit::Window* window);
