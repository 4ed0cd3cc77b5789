#pragma once
// The mastering-info dialog of a document on four tabs, and the export of
// the mastering notes through a save panel.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/mastering_info_form.h"

class SvDocument;
class SvDocData;

class SvDlogMasterInfo : public SvDialogWindow {
 public:
  explicit SvDlogMasterInfo(SvDocument& document);
  ~SvDlogMasterInfo() override;

  platform::appkit::GuardedTabView* tabView = nullptr;
  std::array<platform::appkit::TextField*, SvMasteringInfoForm::kFieldCount> fields{};
  std::array<platform::appkit::CheckBox*, SvMasteringInfoForm::kFieldCount> includes{};
  std::array<platform::appkit::CheckBox*, SvMasteringInfoForm::kTocCount> tocBoxes{};
  platform::appkit::Button *nowButton = nullptr, *todayButton = nullptr;

 protected:
  void doOk() override;

 private:
  void show(const SvMasteringInfoForm& form);
  SvMasteringInfoForm collect() const;
  SvDocument& m_document;
};

// Runs the dialog modally; OK replaces the document's mastering info and
// marks the document edited.
bool SvDlog_RunMasteringInfo(SvDocument* document);

// Asks for a file with a save panel and writes the notes there. A failed
// write shows an alert and leaves any file that was there as it was.
bool SvMasteringNotes_Save(const platform::foundation::PropertyList& masteringInfo, SvDocData& docData);

// The same with another chooser in place of the save panel.
using SvNotesPathChooser = std::function<std::optional<std::filesystem::path>(
    const std::string& title, const std::string& folder, const std::string& name)>;
bool SvMasteringNotes_SaveWith(const platform::foundation::PropertyList& masteringInfo, SvDocData& docData,
                               const SvNotesPathChooser& choosePath);
