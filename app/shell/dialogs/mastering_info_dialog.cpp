#include "app/shell/dialogs/mastering_info_dialog.h"

#include <filesystem>

#include "app/document/document.h"
#include "app/shell/dialogs/mastering_notes.h"
#include "app/prefs/prefs_sv2.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/panels.h"
#include "platform/foundation/string_tables.h"

using namespace platform::appkit;
using Form = SvMasteringInfoForm;

namespace {

int g_rememberedTab = 0;

const char* const kFieldLabels[Form::kFieldCount] = {
    "Session ID:", "Date:",      "Time:",     "Company:",  "Studio:",    "Engineer:",
    "Comment:",    "Disc Title:", "Client:",  "Artist:",   "Copyright:", "Producer:",
    "Media:",      "Bit/SR:",    "Dithering:", "Plug-ins:"};
const char* const kTocTitles[Form::kTocCount] = {
    "Track start", "Track name", "Track length", "Track stop", "Pause length",
    "Copy protection (SCMS)", "Pre-emphasis", "ISRC", "Track comment", "Index points"};

}  // namespace

SvDlogMasterInfo::SvDlogMasterInfo(SvDocument& document)
    : SvDialogWindow({560, 520}, "Mastering Info"), m_document(document) {
  setFrameName("MasteringInfo");
  tabView = addTabView();
  View* pages[] = {tabView->addTab("Master Info"), tabView->addTab("Source"), tabView->addTab("Processing"),
                   tabView->addTab("TOC Info")};
  SvFormLayout master(*pages[0], 12, 10, 110, 330);
  SvFormLayout source(*pages[1], 12, 10, 110, 330);
  SvFormLayout processing(*pages[2], 12, 10, 110, 330);
  for (int field = 0; field < Form::kFieldCount; ++field) {
    SvFormLayout& layout = field < Form::kSourceMedia ? master : field < Form::kDithering ? source : processing;
    fields[field] = layout.fieldWithCheck(kFieldLabels[field], &includes[field]);
    forgetOnClose(fields[field]);
    fields[field]->setTextChangedHandler([this, field](const std::string&) {
      // Typing into a field includes it in the notes.
      includes[field]->setChecked(true);
    });
  }
  nowButton = master.button("Now", [this] {
    Form form = collect();
    form.setNow(std::chrono::system_clock::now());
    show(form);
  });
  todayButton = master.button("Today", [this] {
    Form form = collect();
    form.setToday(std::chrono::system_clock::now());
    show(form);
  }, 110, true);
  SvFormLayout toc(*pages[3], 12, 10, 20, 330);
  toc.label("Show in the TOC info:");
  for (int box = 0; box < Form::kTocCount; ++box) tocBoxes[box] = toc.check(kTocTitles[box]);

  tabView->selectIndex(g_rememberedTab);
  Form form;
  form.readFromDict(m_document.masteringInfo());
  show(form);
}

SvDlogMasterInfo::~SvDlogMasterInfo() { g_rememberedTab = tabView->selectedIndex(); }

void SvDlogMasterInfo::show(const Form& form) {
  for (int field = 0; field < Form::kFieldCount; ++field) {
    fields[field]->setText(form.texts[field]);
    includes[field]->setChecked(form.include[field]);
  }
  for (int box = 0; box < Form::kTocCount; ++box) tocBoxes[box]->setChecked(form.toc[box]);
}

Form SvDlogMasterInfo::collect() const {
  Form form;
  for (int field = 0; field < Form::kFieldCount; ++field) {
    form.texts[field] = fields[field]->text();
    form.include[field] = includes[field]->isChecked();
  }
  for (int box = 0; box < Form::kTocCount; ++box) form.toc[box] = tocBoxes[box]->isChecked();
  return form;
}

void SvDlogMasterInfo::doOk() {
  m_document.setMasteringInfo(collect().writeToDict());
  endModal(1);
}

bool SvDlog_RunMasteringInfo(SvDocument* document) {
  if (document == nullptr) return false;
  int code = 0;
  {
    SvDlogMasterInfo dialog(*document);
    code = dialog.runModal();
  }
  if (code == 1) document->setDocumentDirty(true);
  return code == 1;
}

bool SvMasteringNotes_Save(const platform::foundation::PropertyList& masteringInfo, SvDocData& docData) {
  return SvMasteringNotes_SaveWith(
      masteringInfo, docData, [](const std::string& title, const std::string& folder, const std::string& name) {
        SavePanelOptions options;
        options.title = title;
        options.requiredExtension = "txt";
        options.directory = folder;
        options.suggestedName = name;
        return runSavePanel(options);
      });
}

bool SvMasteringNotes_SaveWith(const platform::foundation::PropertyList& masteringInfo, SvDocData& docData,
                               const SvNotesPathChooser& choosePath) {
  const std::string text =
      SvMasteringNotes_BuildText(masteringInfo, docData, SvNotesColumns::fromPrefs(SvPrefsSv2::sharedPrefs_sv2()));
  SvPrefsSv3& prefs = SvPrefsSv3::sharedPrefs_sv3();
  const std::string* remembered = prefs.get_Directory_svDocFiles();
  const auto chosen = choosePath(
      platform::foundation::localizedString("Save Mastering Notes", platform::foundation::kStrNavigation),
      remembered ? *remembered : std::string(), docData.docName());
  if (!chosen) return false;
  const std::string folder = chosen->parent_path().string();
  prefs.set_Directory_svDocFiles(&folder);
  std::string error;
  if (SvMasteringNotes_WriteFile(*chosen, text, &error)) return true;
  // The old file, if any, is still there: say so rather than fail quietly.
  AlertContent alert;
  alert.message = platform::foundation::localizedString("The mastering notes could not be saved.",
                                                        platform::foundation::kStrMessages);
  alert.informative = error;
  runAlert(alert);
  return false;
}
