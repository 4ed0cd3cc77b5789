#pragma once
// One visible parameter of a plug-in, as a row of the chain list shows and
// edits it: an engine fader beyond the bypass. Also the handler the engine
// calls whenever a plug-in parameter changes. Main thread only.

#include <cstdint>
#include <optional>

#include "engine/engine_interface.h"

// The chain list's view as the parameter rows use it.
class SvParameterListView {
 public:
  virtual ~SvParameterListView() = default;
  // Marks the view for redrawing at the next display pass.
  virtual void setNeedsDisplay() = 0;
  // Redraws it now.
  virtual void display() = 0;
};

// The value cell of a parameter row, dragged to scrub the value.
class SvScrubberCell {
 public:
  virtual ~SvScrubberCell() = default;
  virtual void setIncrements(double normal, double fine, double coarse) = 0;
  virtual void setMinValue(double value) = 0;
  virtual void setMaxValue(double value) = 0;
  virtual void setDoubleValue(double value) = 0;
  virtual double doubleValue() const = 0;
};

class SvPluginParameter {
 public:
  // Nothing for no fader.
  static std::optional<SvPluginParameter> piParamWithFader(SKestinParameter* fader);
  explicit SvPluginParameter(SKestinParameter* fader);

  SKestinParameter* kestinFader() const { return m_kestinFader; }
  bool isReadOnly() const { return m_isReadOnly; }
  uint32_t maxFaderVal() const;
  uint32_t currFaderVal() const;

  // The list showing the row; not owned.
  void setOutlineView(SvParameterListView* view) { m_outlineView = view; }
  SvParameterListView* outlineView() const { return m_outlineView; }
  // Marks the list for redrawing, except while a scrub runs: the row being
  // dragged is not redrawn under the user's hand by the changes the drag makes.
  void updateOutlineRow() const;
  void updateOutlineView() const;

  // A drag on the value cell: start, each move, end.
  void startScrubberAction(SvScrubberCell* cell) const;
  void settingParamScrubbingAction(SvScrubberCell* cell) const;
  void endScrubberAction(SvScrubberCell* cell) const;
  // One step up or down within 0 .. the highest value; nothing when read-only.
  void settingParamIncrementAction() const;
  void settingParamDecrementAction() const;

  // Whether a scrub runs, and its cell (none between drags).
  static bool isScrubbing();
  static SvScrubberCell* scrubCell();

 private:
  SKestinParameter* m_kestinFader;
  SvParameterListView* m_outlineView = nullptr;
  bool m_isReadOnly;
};

// The parameter-change handler registered with the engine: passes a change
// of a parameter other than the bypass (index 0) to the live plug-in
// instance named as owner; anything else is ignored.
void SvPi_ParameterChangedCallback(int32_t parameterIndex, void* owner);
