#pragma once
// The progress sheet of a running batch: the texts per element, the two
// bars (current element, whole batch) and the cancel buttons, which reach
// the render loop through the poll between blocks. The window itself is a
// view the application supplies; without one the batch runs unseen.

#include <cstdint>
#include <string>

#include "app/document/files/conversion_progress.h"
#include "app/playback/batch/render_element.h"

class SvBatchElem;

// What a window toolkit supplies for one progress sheet ("Progress1" for a
// single element, "Progress2" for several).
class SvProgressView {
 public:
  static constexpr int kSessionContinues = -1;
  virtual ~SvProgressView() = default;
  // Loads the window; false when it cannot be loaded.
  virtual bool loadWindow() = 0;
  virtual void setHeaderText(const std::string& text) = 0;
  virtual void setMessageText(const std::string& text) = 0;
  // Both bars run 0 to 100.
  virtual void setProgressOne(double percent) = 0;
  virtual void setProgressAll(double percent) = 0;
  virtual void beginSheet(void* documentWindow) = 0;
  virtual void endSheet() = 0;
  virtual bool beginModalSession() = 0;
  // Handles the pending user events once (the buttons call the
  // controller's doCancelOne and doCancelAll from here); answers
  // kSessionContinues while the session runs, else its stop code.
  virtual int runModalSessionOnce() = 0;
  virtual void endModalSession() = 0;
};

class SvDlogProgress : public SvBatchProgress, public SvConversionProgress {
 public:
  explicit SvDlogProgress(bool single) : m_single(single) {}

  bool isSingle() const { return m_single; }
  void setView(SvProgressView* view);
  SvProgressView* view() const { return m_view; }

  void setHeaderText(const std::string& text);
  void setMessageText(const std::string& text);
  void awakeFromNib();
  void progressOne_setMinValue(double min, double max);
  void progressAll_setMinValue(double min, double max);
  void progressOne_setCurrValue(double value);
  void progressAll_setCurrValue(double value);
  void progress_setCurrValue(double value);

  // The buttons.
  void doCancelOne() { m_doCancelOne = true; }
  void doCancelAll() { m_pendingStopCode = 1; }

  static bool allWasCanceled();
  void startBatchList(void* documentWindow, double totalSpan, int count);
  void stopBatchList();
  void stopBatchList_local();
  void startBatchElement(const SvBatchElem& element);
  void stopBatchElement();

  bool doBatchElementBit(double framesDone) override;
  void doBatchElementBit_init() override;
  bool doBatchElementBit_one(double percent) override;
  void doBatchElementBit_cleanup() override {}

  // What the sheet shows, for whoever checks it.
  const std::string& headerString() const { return m_headerString; }
  const std::string& messageString() const { return m_messageString; }
  double currOffsetAll() const { return m_currOffsetAll; }
  int currElem() const { return m_currElem; }
  bool sessionValid() const { return m_modalSessionValid; }

 private:
  bool m_single;
  SvProgressView* m_view = nullptr;
  bool m_windowLoaded = false;
  std::string m_headerString, m_messageString;
  bool m_headerPending = false, m_messagePending = false;
  double m_minValOne = 0, m_maxValOne = 0, m_minValAll = 0, m_maxValAll = 0;
  double m_currOffsetAll = 0;
  int m_numElems = 0, m_currElem = 1;
  bool m_modalSessionValid = false;
  bool m_doCancelOne = false;
  int m_pendingStopCode = SvProgressView::kSessionContinues;
};

// The two controllers, made on first use and kept: one for a batch of one
// element, one for several. Each takes the host's view of its kind.
SvDlogProgress& SvBatch_SharedProgress(bool singleElement);
