#pragma once
// A plug-in chain list: the plug-ins of one chain owner (a region or the
// document's mix) as main rows, their visible parameters as child rows.
// Rows are reordered, copied and moved between lists by dragging; the
// delete key deletes plug-ins; a double click opens an editor; the active
// check box, the setting pull-down and the parameter scrubbers act in place.

#include <memory>
#include <optional>
#include <vector>

#include "app/playback/plugin_parameter.h"
#include "app/window/lists/outline_handler.h"
#include "app/window/lists/plugin_menus.h"
#include "app/window/lists/pop_up_button.h"

class SvPluginChainOwner;
class SvPluginInstance;

inline constexpr const char* kSvPiPathPboardType = "piPathOutline_PboardType";

// The rows of plug-ins and parameters.
std::unique_ptr<SvOutlineRowData> SvOutlineRowData_ForPlugin(SvPluginInstance* instance);

class SvPiPathOutlineHandler : public SvOutlineHandler, public SvPopUpButtonDelegate, private SvParameterListView {
 public:
  SvPiPathOutlineHandler();
  ~SvPiPathOutlineHandler() override;

  platform::appkit::OutlineView* makeView(platform::appkit::View& parent, const platform::appkit::Rect& frame);

  // Shows a chain owner, or none.
  void updateWithPiPathOwner(SvPluginChainOwner* owner);
  void updateCurrentPiPath();
  void updateAfterPiPathCommand();
  SvPluginChainOwner* piPathOwner() const { return m_piPathOwner; }
  // The owner is going away.
  void receive_invalidatePiPathRef();
  // The add-plug-in and chain buttons below the list, enabled while an owner is shown.
  void makeButtons(platform::appkit::View& parent, const platform::appkit::Rect& addFrame,
                   const platform::appkit::Rect& chainFrame);
  SvPopUpButton* addPluginButton() const { return m_addPiButton.get(); }
  SvPopUpButton* pluginChainButton() const { return m_piChainButton.get(); }

  // The add button's menu: the catalogue, after the button's title item;
  // the update reads the catalogue again.
  void setupAddPluginMenu1(const platform::appkit::MenuItem::Handler& addAction);
  void updateAddPluginMenu1(const platform::appkit::MenuItem::Handler& addAction);
  // The chain button's menu is built afresh each time the button is
  // pressed, from the chain folders as they are then; its commands go to
  // `chainAction`.
  void setupPluginChainMenu1(const platform::appkit::MenuItem::Handler& chainAction);
  void actionAtMouseDown(SvPopUpButton& button) override;
  void actionAtMouseUp(SvPopUpButton& button) override;

  std::unique_ptr<platform::appkit::Menu> settingsMenu1() override;
  void openAllChainEditors();
  void closeAllChainEditors();
  void appDidBecomeActive3();

  void deleteKeyWasPressed() override;
  void outlineDoubleAction(SvOutlineListRow* row) override;
  bool isDraggingOutlineData() const override;
  bool shouldEditColumn(const SvOutlineListRow&, const std::string&) const override { return false; }
  platform::appkit::OutlineCell cell(platform::appkit::OutlineItem item, const std::string& column) override;
  void setCellValue(platform::appkit::OutlineItem item, const std::string& column,
                    const platform::appkit::OutlineEdit& edit) override;

  platform::appkit::Menu* pullDownMenu(platform::appkit::OutlineItem item, const std::string& column) override;
  void scrubBegan(platform::appkit::OutlineItem item, const std::string& column) override;
  void scrubTo(platform::appkit::OutlineItem item, const std::string& column, double value) override;
  void scrubEnded(platform::appkit::OutlineItem item, const std::string& column) override;
  void stepValue(platform::appkit::OutlineItem item, const std::string& column, bool up) override;
  std::optional<std::pair<double, double>> scrubRange(platform::appkit::OutlineItem item,
                                                      const std::string& column) override;
  double scrubValue(platform::appkit::OutlineItem item, const std::string& column) override;

  std::optional<platform::appkit::OutlinePasteboard> writeItems(
      const std::vector<platform::appkit::OutlineItem>& items) override;
  std::optional<int> validateDrop(const platform::appkit::OutlineDrop& drop, platform::appkit::OutlineItem parent,
                                  int childIndex) override;
  bool acceptDrop(const platform::appkit::OutlineDrop& drop, int index) override;

 private:
  void setNeedsDisplay() override;
  void display() override;
  void markDocumentChanged();
  const SvPluginParameter* parameterOf(platform::appkit::OutlineItem item) const;

  void enableButtons(bool enabled);

  std::unique_ptr<SvPopUpButton> m_addPiButton;
  std::unique_ptr<SvPopUpButton> m_piChainButton;
  SvPluginChainOwner* m_piPathOwner = nullptr;
  platform::appkit::MenuItem::Handler m_piChainAction;
  std::unique_ptr<platform::appkit::Menu> m_settingMenu;
  std::unique_ptr<SvScrubberCell> m_scrubCell;
};

// The plug-in an add-menu item names, made for `owner` and put at the end
// of its chain; false when none could be made.
bool SvPiPath_AddPluginOfItem(SvPluginChainOwner* owner, const platform::appkit::MenuItem& item);
