#include "app/shell/dialogs/prefs_dialog.h"

#include "app/playback/player.h"
#include "app/prefs/prefs_sv2.h"

using namespace platform::appkit;

namespace {

int g_rememberedTab = 0;

struct BoxTitle {
  const char* key;
  const char* title;
};

}  // namespace

SvDlogPrefs::SvDlogPrefs(SvPrefsSv2& prefs) : SvDialogWindow({560, 470}, "Preferences"), m_prefs(prefs) {
  tabView = addTabView();
  auto box = [this](SvFormLayout& layout, const BoxTitle& entry) {
    checkBoxes[entry.key] = layout.check(entry.title);
  };

  SvFormLayout general(*tabView->addTab("General"), 12, 12, 170, 250);
  actionAtStart = general.popUp("At start-up:", SvPrefsForm::startActionItems());
  defPauseLength = general.field("Default pause:", 120);
  previewPreRoll = general.field("Preview before (s):", 60);
  previewPostRoll = general.field("Preview after (s):", 60);
  for (const BoxTitle& entry : {BoxTitle{"sv_ZoomAroundSpl", "Zoom around the cursor"},
                                BoxTitle{"sv_TimeFormatSetGlobally", "Time format set for all windows"},
                                BoxTitle{"sv_OldStyleFades", "Old-style fades"}})
    box(general, entry);

  SvFormLayout audio(*tabView->addTab("Audio"), 12, 12, 170, 250);
  audioDriver = audio.popUp("Audio driver:", {});
  audioOutput = audio.popUp("Output channels:", {});
  ditheringPopup = audio.popUp("Dithering:", SvPrefsForm::ditheringItems());
  for (const BoxTitle& entry : {BoxTitle{"sv_ReplaceBounce", "A bounce replaces its region"},
                                BoxTitle{"sv_stopBounceAtClip", "Clipping stops a bounce"}})
    box(audio, entry);
  audioDriver->setAction([this](int index) {
    m_form.chooseDriver(index);
    showDrivers();
  });
  audioOutput->setAction([this](int index) {
    m_form.chooseOutput(index);
    showDrivers();
  });

  SvFormLayout burn(*tabView->addTab("Burning"), 12, 12, 20, 300);
  burn.label("Write to the disc:");
  for (const BoxTitle& entry : {BoxTitle{"sv_WriteCdText", "CD-Text"}, BoxTitle{"sv_WriteIndexes", "Index points"},
                                BoxTitle{"sv_WriteUpcEan", "UPC/EAN code"}, BoxTitle{"sv_WriteIsrc", "ISRC codes"},
                                BoxTitle{"sv_WritePreEmphasis", "Pre-emphasis flags"},
                                BoxTitle{"sv_WriteScms", "Copy protection (SCMS)"}})
    box(burn, entry);

  SvFormLayout text(*tabView->addTab("Text Info"), 12, 12, 20, 300);
  text.label("Columns of the mastering notes:");
  for (const BoxTitle& entry :
       {BoxTitle{"sv_TextColStart", "Start"}, BoxTitle{"sv_TextColName", "Name"},
        BoxTitle{"sv_TextColLength", "Length"}, BoxTitle{"sv_TextColStop", "Stop"},
        BoxTitle{"sv_TextColPause", "Pause"}, BoxTitle{"sv_TextColCopy", "Copy protection"},
        BoxTitle{"sv_TextColEmph", "Pre-emphasis"}, BoxTitle{"sv_TextColIsrc", "ISRC"},
        BoxTitle{"sv_TextColComm", "Comment"}, BoxTitle{"sv_TextColIndexes", "Index points"}})
    box(text, entry);

  SvFormLayout sd2(*tabView->addTab("SD2 Import"), 12, 12, 170, 250);
  box(sd2, {"sv_Sd2ImportMarkers", "Import markers"});
  sd2MarkerPopup = sd2.popUp("Markers become:", SvPrefsForm::sd2MarkerItems());
  box(sd2, {"sv_Sd2ImportRegions", "Import regions"});
  box(sd2, {"sv_Sd2ImportPauses", "Use the gaps as pauses"});
  box(sd2, {"sv_Sd2ShowDialog", "Ask at every import"});
  checkBoxes["sv_Sd2ImportMarkers"]->setAction([this](bool on) { sd2MarkerPopup->setEnabled(on); });
  checkBoxes["sv_Sd2ImportRegions"]->setAction(
      [this](bool on) { checkBoxes["sv_Sd2ImportPauses"]->setEnabled(on); });

  const Size size = window().contentSize();
  resetButton = content().addSubview(std::make_unique<Button>(Rect{{12, size.height - 40}, {150, 28}},
                                                              "Use Defaults", [this] {
                                                                m_form.setupPrefs(m_prefs, true);
                                                                show();
                                                              }));
  // The close box keeps what the dialog shows, as OK does.
  setCloseAction(1, [this] { storePrefs(); });

  tabView->selectIndex(g_rememberedTab);
  m_form.setupPrefs(m_prefs, false);
  show();
}

SvDlogPrefs::~SvDlogPrefs() { g_rememberedTab = tabView->selectedIndex(); }

void SvDlogPrefs::showDrivers() {
  audioDriver->removeAllItems();
  for (const std::string& name : m_form.driverNames) audioDriver->addItem(name);
  if (m_form.driver >= 0) audioDriver->selectIndex(m_form.driver);
  audioOutput->removeAllItems();
  for (const std::string& name : m_form.outputNames) audioOutput->addItem(name);
  if (m_form.output >= 0) audioOutput->selectIndex(m_form.output);
}

void SvDlogPrefs::show() {
  showDrivers();
  actionAtStart->selectIndex(m_form.startAction);
  ditheringPopup->selectIndex(m_form.dithering);
  sd2MarkerPopup->selectIndex(m_form.sd2Marker);
  for (auto& [key, box] : checkBoxes) box->setChecked(m_form.check(key));
  defPauseLength->setText(m_form.defPauseLength);
  previewPreRoll->setText(m_form.previewPreRoll);
  previewPostRoll->setText(m_form.previewPostRoll);
  sd2MarkerPopup->setEnabled(m_form.sd2MarkerPopupEnabled);
  checkBoxes["sv_Sd2ImportPauses"]->setEnabled(m_form.sd2UsePausesEnabled);
}

void SvDlogPrefs::collect() {
  m_form.startAction = actionAtStart->selectedIndex();
  m_form.dithering = ditheringPopup->selectedIndex();
  m_form.sd2Marker = sd2MarkerPopup->selectedIndex();
  for (auto& [key, box] : checkBoxes) m_form.checks[key] = box->isChecked();
  m_form.defPauseLength = defPauseLength->text();
  m_form.previewPreRoll = previewPreRoll->text();
  m_form.previewPostRoll = previewPostRoll->text();
}

void SvDlogPrefs::storePrefs() {
  collect();
  m_form.getPrefs(m_prefs);
}

void SvDlogPrefs::doOk() {
  storePrefs();
  endModal(1);
}

bool SvDlog_RunPreferences() {
  SvPlayer::stopPlaying();
  SvDlogPrefs dialog(SvPrefsSv2::sharedPrefs_sv2());
  return dialog.runModal() == 1;
}
