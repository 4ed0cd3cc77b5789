#include "app/shell/program_menus.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/document/document.h"
#include "app/document/document_commands.h"
#include "app/shell/app_menus.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/controller/tabs_state.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/track_list.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_view.h"
#include "platform/appkit/input.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/text_editing.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;
using platform::appkit::TextEditCommand;

namespace {

// One item: what it does and whether it can do it now.
struct DocumentItem {
  std::function<void()> perform;
  std::function<bool()> canPerform;
};

class DocumentItems {
 public:
  explicit DocumentItems(SvDocumentMenuHooks hooks) : m_hooks(std::move(hooks)) {}

  MenuItem* add(Menu& menu, const std::string& title, const std::string& action, const std::string& key,
                DocumentItem item, std::optional<size_t> index = std::nullopt) {
    auto made = std::make_unique<MenuItem>(title, action, key);
    made->setHandler([this](MenuItem& sender) { perform(sender); });
    m_items[action] = std::move(item);
    return index ? menu.insertItem(std::move(made), *index) : menu.addItem(std::move(made));
  }

  // Nothing for an item that is not ours.
  std::optional<bool> validate(const MenuItem& item) const {
    auto found = m_items.find(item.action());
    if (found == m_items.end()) return std::nullopt;
    return found->second.canPerform();
  }

  void perform(const MenuItem& item) {
    auto found = m_items.find(item.action());
    if (found != m_items.end() && found->second.canPerform()) found->second.perform();
  }

  SvDocument* document() const { return m_hooks.currentDocument ? m_hooks.currentDocument() : nullptr; }
  const SvDocumentMenuHooks& hooks() const { return m_hooks; }

 private:
  SvDocumentMenuHooks m_hooks;
  std::map<std::string, DocumentItem> m_items;
};

// A command of the front document's commands, enabled as they say.
DocumentItem documentCommand(DocumentItems& items, bool (SvDocCommands::*command)(bool)) {
  return {[&items, command] {
            if (SvDocument* document = items.document()) (SvDocCommands(*document).*command)(false);
          },
          [&items, command] {
            SvDocument* document = items.document();
            return document && (SvDocCommands(*document).*command)(true);
          }};
}

void addFileItems(Menu& file, DocumentItems& items) {
  size_t at = file.itemCount();
  for (size_t i = 0; i < file.itemCount(); ++i)
    if (file.itemAt(i)->action() == "saveDocumentAs:") at = i + 1;
  items.add(file, "Save To...", "saveDocumentTo:", "",
            {[&items] {
               if (SvDocument* document = items.document()) document->saveDocumentTo();
             },
             [&items] { return items.document() != nullptr; }},
            at++);
  items.add(file, "Revert to Saved", "revertDocumentToSaved:", "",
            {[&items] {
               if (SvDocument* document = items.document()) items.hooks().revert(*document);
             },
             [&items] {
               SvDocument* document = items.document();
               return document && !document->fileName().empty() && document->isDocumentEdited() &&
                      static_cast<bool>(items.hooks().revert);
             }},
            at++);
  file.insertItem(MenuItem::separator(), at++);
  items.add(file, "Import...", "importAudioFiles:", "I", documentCommand(items, &SvDocCommands::docCommand_addRegion),
            at++);
  file.insertItem(MenuItem::separator(), at++);
  items.add(file, "Bounce Project...", "bounceProject:", "",
            documentCommand(items, &SvDocCommands::docCommand_bounceDisc), at++);
  items.add(file, "Bounce Track(s)...", "bounceTracks:", "",
            documentCommand(items, &SvDocCommands::docCommand_bounceTrack), at++);
  items.add(file, "Bounce Region(s)...", "bounceRegions:", "",
            documentCommand(items, &SvDocCommands::docCommand_bounceRegion), at++);
}

// The front window's list that has the keyboard, if any.
SvOutlineHandler* focusedList() {
  SvDocwController* front = SvFrontmostDocwController();
  if (!front) return nullptr;
  switch (front->focusedView()) {
    case kSvTabRgns: return &front->regionList();
    case kSvTabTrks: return &front->trackList();
    default: return nullptr;
  }
}

// The wave view's selection is deleted as its Delete key does.
bool waveSelectionCanBeDeleted() {
  SvDocwController* front = SvFrontmostDocwController();
  if (!front || !front->mainWaveView().isFocused() || !front->docData()) return false;
  return !front->selectedRegions().empty() || !front->selectedMarkers().empty();
}

DocumentItem textCommand(TextEditCommand command) {
  return {[command] { platform::appkit::performTextEdit(command); },
          [command] { return platform::appkit::canPerformTextEdit(command); }};
}

std::string undoTitle(const char* verb, const std::string& actionName) {
  return actionName.empty() ? std::string(verb) : std::string(verb) + " " + actionName;
}

void addEditMenu(Menu& edit, DocumentItems& items) {
  items.add(edit, "Undo", "undo:", "z",
            {[&items] {
               if (SvDocument* document = items.document()) document->undoManager().undo();
             },
             [&items] {
               SvDocument* document = items.document();
               return document && document->undoManager().canUndo();
             }});
  items.add(edit, "Redo", "redo:", "Z",
            {[&items] {
               if (SvDocument* document = items.document()) document->undoManager().redo();
             },
             [&items] {
               SvDocument* document = items.document();
               return document && document->undoManager().canRedo();
             }});
  edit.addItem(MenuItem::separator());
  items.add(edit, "Cut", "cut:", "x", textCommand(TextEditCommand::cut));
  items.add(edit, "Copy", "copy:", "c", textCommand(TextEditCommand::copy));
  items.add(edit, "Paste", "paste:", "v", textCommand(TextEditCommand::paste));
  // The Delete key itself stays with the view that has the keyboard: the
  // wave view and the lists answer it their own way.
  items.add(edit, "Delete", "delete:", "",
            {[] {
               if (platform::appkit::performTextEdit(TextEditCommand::clear)) return;
               if (SvDocwController* front = SvFrontmostDocwController()) front->waveHandler().deleteKeyWasPressed();
             },
             [] {
               if (platform::appkit::textHasKeyboardFocus())
                 return platform::appkit::canPerformTextEdit(TextEditCommand::clear);
               return waveSelectionCanBeDeleted();
             }});
  items.add(edit, "Select All", "selectAll:", "a",
            {[] {
               if (platform::appkit::performTextEdit(TextEditCommand::selectAll)) return;
               if (SvOutlineHandler* list = focusedList()) list->selectAll();
             },
             [] {
               if (platform::appkit::textHasKeyboardFocus())
                 return platform::appkit::canPerformTextEdit(TextEditCommand::selectAll);
               return focusedList() != nullptr;
             }});
  // Undo and Redo say what they would undo or redo.
  edit.setUpdateHandler([&items](Menu& menu) {
    SvDocument* document = items.document();
    if (MenuItem* undo = menu.itemWithAction("undo:"))
      undo->setTitle(undoTitle("Undo", document ? document->undoManager().undoActionName() : std::string()));
    if (MenuItem* redo = menu.itemWithAction("redo:"))
      redo->setTitle(undoTitle("Redo", document ? document->undoManager().redoActionName() : std::string()));
  });
}

}  // namespace

void SvDocumentMenus_Install(SvAppMenus& menus, platform::appkit::MainMenu& mainMenu, SvDocumentMenuHooks hooks) {
  // The items live as long as the program's menus.
  static std::unique_ptr<DocumentItems> items;
  items = std::make_unique<DocumentItems>(std::move(hooks));
  DocumentItems& ours = *items;
  auto validator = [&menus, &ours](MenuItem& item) {
    if (auto answer = ours.validate(item)) return *answer;
    return menus.validateMenuItem(item);
  };
  size_t editIndex = mainMenu.menuCount();
  if (Menu* file = mainMenu.menuWithTitle("File")) {
    addFileItems(*file, ours);
    file->setValidator(validator);
    for (size_t i = 0; i < mainMenu.menuCount(); ++i)
      if (mainMenu.menuAt(i) == file) editIndex = i + 1;
  }
  // The View menu's items are the wave view's arrow keys; they reach it as
  // if pressed there, under their own names and the standard move names
  // they are given at launch.
  using platform::appkit::Key;
  const std::pair<const char*, Key> arrows[] = {
      {"zoomIn:", Key::downArrow},         {"moveDown:", Key::downArrow},  {"zoomOut:", Key::upArrow},
      {"moveUp:", Key::upArrow},           {"nextTrackStart:", Key::rightArrow}, {"moveRight:", Key::rightArrow},
      {"prevTrackStart:", Key::leftArrow}, {"moveLeft:", Key::leftArrow}};
  for (const auto& [action, key] : arrows)
    menus.setActionHandler(action, [key = key](MenuItem&) {
      platform::appkit::KeyEvent event;
      event.key = key;
      if (SvDocwController* front = SvFrontmostDocwController()) front->keyDownFromOtherWindow(event);
    });
  // Enabled while open, they would keep the arrow keys from the lists once
  // the menu closed: disabled again, the keys go to the view that has them.
  if (Menu* view = mainMenu.menuWithTitle("View"))
    view->setCloseHandler([](Menu& menu) {
      for (size_t i = 0; i < menu.itemCount(); ++i) menu.itemAt(i)->setEnabled(false);
    });
  Menu* edit = mainMenu.insertMenu(std::make_unique<Menu>("Edit"), editIndex);
  addEditMenu(*edit, ours);
  edit->setValidator(validator);
}
