#pragma once
// What a host may supply to the cache: answers to its questions, a text view
// for the validation tool's output and a progress panel. Every question is
// optional: std::nullopt means "not answered", and the cache then takes its
// default.

#include <cstddef>
#include <optional>
#include <string>

class PLVPlugInInfo;

// Receives the validation tool's output during a run.
class PLVResultsView {
 public:
  virtual ~PLVResultsView() = default;
  virtual std::size_t length() const = 0;
  virtual void replaceAll(const std::string& text) = 0;
  virtual void insertText(std::size_t at, const std::string& text) = 0;
  virtual void scrollToStart() {}
  virtual void scrollToEnd() {}
  virtual void redraw() {}
};

// A results view that keeps the text in memory.
class PLVTextBuffer : public PLVResultsView {
 public:
  std::size_t length() const override { return text_.size(); }
  void replaceAll(const std::string& text) override { text_ = text; }
  void insertText(std::size_t at, const std::string& text) override { text_.insert(at < text_.size() ? at : text_.size(), text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The modal panel that shows a run's progress and lets the user abort.
class PLVProgressPanel {
 public:
  virtual ~PLVProgressPanel() = default;
  virtual void open() = 0;
  virtual void setProgress(double value, double maximum) = 0;
  virtual double progressValue() const = 0;
  virtual double progressMaximum() const = 0;
  virtual void setMainText(const std::string& text) = 0;
  virtual void setSecondaryText(const std::string& text) = 0;
  // The user pressed the panel's abort button since the state was cleared.
  virtual bool abortRequested() const = 0;
  virtual void clearAbortRequest() = 0;
  // Lets the panel handle its events once, without waiting.
  virtual void runModalSessionOnce() = 0;
  virtual void redraw() {}
  virtual void close() = 0;
};

class PLVCacheDelegate {
 public:
  virtual ~PLVCacheDelegate() = default;
  // During a scan, for every unit found: NO leaves it out of the list.
  virtual std::optional<bool> plvcacheShouldManageFoundAudioUnit(PLVPlugInInfo&) { return std::nullopt; }
  // At creation, for a unit whose property read crashed a host: YES reads
  // it again at the next run.
  virtual std::optional<bool> plvcacheRetryPropertyCrashedAudioUnit(PLVPlugInInfo&) { return std::nullopt; }
  virtual std::optional<bool> plvcacheShouldShowProgressPanel() { return std::nullopt; }
  virtual std::optional<PLVResultsView*> plvcacheResultsViewForShowingAuvalOutput() { return std::nullopt; }
  // When a validation fails: NO keeps the unit enabled.
  virtual std::optional<bool> plvcacheShouldDisableFailedAUs() { return std::nullopt; }
};
