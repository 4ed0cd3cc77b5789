#include "app/shell/dialogs/region_info_dialog.h"

#include <algorithm>
#include <filesystem>

#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"
#include "platform/appkit/application.h"
#include "platform/appkit/panels.h"

using namespace platform::appkit;
using Field = SvRegionInfo::TimeField;

namespace {

constexpr int kStepperMin = -100;
constexpr int kStepperMax = 100;

}  // namespace

SvDlogRgnInfo::SvDlogRgnInfo(SvRegion& region) : SvDialogWindow({600, 520}, "Region Info"), m_info(&region) {
  setFrameName("RegionInfo");
  tabView = addTabView();
  buildRegionTab(*tabView->addTab("Region"));
  buildFadeTab(*tabView->addTab("Fades"));
  buildFileTab(*tabView->addTab("File"));
  const double bottom = window().contentSize().height - 40;
  prevButton = content().addSubview(
      std::make_unique<Button>(Rect{{12, bottom}, {100, 28}}, "Previous", [this] { step(false); }));
  nextButton = content().addSubview(
      std::make_unique<Button>(Rect{{120, bottom}, {100, 28}}, "Next", [this] { step(true); }));
  tabView->setShouldSelectHandler([this](int) {
    collect();
    const bool valid = m_info.timeFieldIsValid();
    show();
    return valid;
  });
  tabView->selectIndex(m_info.state.tab);
  show();
}

SvDlogRgnInfo::~SvDlogRgnInfo() { SvRegionInfo::rememberTab(tabView->selectedIndex()); }

void SvDlogRgnInfo::buildRegionTab(View& page) {
  SvFormLayout layout(page, 12, 12, 150, 300);
  rgnName = layout.field("Name:");
  rgnComm = layout.field("Comment:");
  gainLeft = layout.field("Gain left (dB):", 90);
  gainRight = layout.field("Gain right (dB):", 90);
  layout.skip(6);
  rgnGap = layout.field("Gap to previous:", 120);
  trimStart = layout.field("Trim at start:", 120);
  trimStop = layout.field("Trim at end:", 120);
  rgnLength = layout.readOnly("Length:", 120);
  layout.skip(6);
  rgnPeakTime = layout.readOnly("Peak position:", 120);
  rgnPeakVal = layout.readOnly("Peak level:", 120);
  m_textFields = {{rgnName, &SvRegionInfoFields::name},          {rgnComm, &SvRegionInfoFields::comm},
                  {gainLeft, &SvRegionInfoFields::gainLeft},     {gainRight, &SvRegionInfoFields::gainRight},
                  {rgnGap, &SvRegionInfoFields::gap},            {trimStart, &SvRegionInfoFields::trimStart},
                  {trimStop, &SvRegionInfoFields::trimStop},     {rgnLength, &SvRegionInfoFields::rgnLength},
                  {rgnPeakTime, &SvRegionInfoFields::peakTime},  {rgnPeakVal, &SvRegionInfoFields::peakVal}};
  watchTimeField(rgnGap, Field::gap);
  watchTimeField(trimStart, Field::trimStart);
  watchTimeField(trimStop, Field::trimStop);
}

void SvDlogRgnInfo::buildFade(SvFormLayout& layout, FadeControls& controls, bool isFadeIn) {
  View& page = *m_fadePage;
  layout.label(isFadeIn ? "Fade-in" : "Fade-out");
  controls.type = layout.popUp("Curve:", {"No Fade", "Free Curve", "S-Curve", "Parametric Curve"});
  controls.length = layout.field("Length:", 120);
  controls.param = layout.field("Parameter:", 60);
  // The stepper: two small buttons right of the parameter.
  const Rect param = controls.param->frame();
  auto stepBy = [this, isFadeIn](int delta) {
    collect();
    SvFadeFields& fade = isFadeIn ? m_info.fields.fadeIn : m_info.fields.fadeOut;
    const int value = std::clamp(fade.stepper + delta, kStepperMin, kStepperMax);
    m_info.stepperChanged(isFadeIn, value);
    show();
  };
  controls.stepDown = page.addSubview(std::make_unique<Button>(
      Rect{{param.right() + 6, param.top()}, {28, param.size.height}}, "-", [stepBy] { stepBy(-1); }));
  controls.stepUp = page.addSubview(std::make_unique<Button>(
      Rect{{param.right() + 36, param.top()}, {28, param.size.height}}, "+", [stepBy] { stepBy(1); }));
  controls.x1 = layout.field("Point 1 (x, y):", 60);
  controls.x2 = layout.field("Point 2 (x, y):", 60);
  for (auto [x, y] : {std::pair{controls.x1, &controls.y1}, std::pair{controls.x2, &controls.y2}}) {
    const Rect left = x->frame();
    *y = page.addSubview(std::make_unique<TextField>(Rect{{left.right() + 8, left.top()}, left.size}));
  }
  controls.linear = layout.button("Linear", [this, isFadeIn] {
    collect();
    m_info.setLinearFade(isFadeIn);
    show();
  });
  controls.type->setAction([this, isFadeIn](int index) {
    collect();
    m_info.typeChanged(isFadeIn, index);
    show();
  });
  watchTimeField(controls.length, isFadeIn ? Field::fadeInLength : Field::fadeOutLength);
}

void SvDlogRgnInfo::buildFadeTab(View& page) {
  m_fadePage = &page;
  SvFormLayout left(page, 8, 8, 100, 150);
  buildFade(left, fadeIn, true);
  SvFormLayout right(page, 290, 8, 100, 150);
  buildFade(right, fadeOut, false);
}

void SvDlogRgnInfo::buildFileTab(View& page) {
  SvFormLayout layout(page, 12, 8, 150, 360);
  fileName1 = page.addSubview(std::make_unique<TextView>(Rect{{layout.fieldLeft(), 8}, {360, 56}}));
  fileName1->setEditable(false);
  page.addSubview(std::make_unique<Label>(Rect{{12, 12}, {150, 20}}, "Files:", Font{}, Color{0.1, 0.1, 0.1, 1.0}));
  layout.skip(62);
  fileLength = layout.readOnly("Length:", 120);
  filePeakTime = layout.readOnly("Peak position:", 120);
  filePeakVal = layout.readOnly("Peak level:", 120);
  fileSampleRate = layout.readOnly("Sample rate:", 200);
  fileSampleSize = layout.readOnly("Sample size:", 200);
  fileBitOrdering = layout.readOnly("Byte order:", 200);
  fileType = layout.readOnly("File type:", 200);
  fileMode = layout.readOnly("File mode:", 200);
  fileCreaDate1 = layout.readOnly("Created:", 200);
  fileModDate1 = layout.readOnly("Modified:", 200);
  fileSize1 = layout.readOnly("Size:", 120);
  exchangeButton = layout.button("Exchange File...", [this] { exchangeFile(); }, 150);
  layout.button("Show File", [this] {
    const std::string path = m_info.fields.iconPath;
    if (!path.empty()) Application::openUrl("file://" + std::filesystem::path(path).parent_path().string());
  }, 110, true);
}

void SvDlogRgnInfo::watchTimeField(TextField* field, Field which) {
  forgetOnClose(field);
  // The first change of a validated field makes it the one checked when
  // editing ends; a refused value keeps the user in the field.
  field->setTextChangedHandler([this, which](const std::string&) { m_info.beginEditing(which); });
  field->setEditingEndedHandler([this, field, which] {
    if (m_info.editedField() != which) return;
    collect();
    const bool valid = m_info.endEditing();
    show();
    if (!valid) field->makeFirstResponder();
  });
}

void SvDlogRgnInfo::show() {
  const SvRegionInfoFields& f = m_info.fields;
  window().setTitle(m_info.state.title);
  for (auto& [field, member] : m_textFields) field->setText(f.*member);
  rgnPeakTime->setEnabled(f.peakEnabled);
  rgnPeakVal->setEnabled(f.peakEnabled);
  for (auto [controls, fade] : {std::pair{&fadeIn, &f.fadeIn}, std::pair{&fadeOut, &f.fadeOut}}) {
    controls->type->selectIndex(fade->type);
    controls->length->setText(fade->length);
    controls->param->setText(fade->param);
    controls->x1->setText(fade->x1);
    controls->y1->setText(fade->y1);
    controls->x2->setText(fade->x2);
    controls->y2->setText(fade->y2);
    controls->length->setEnabled(fade->lengthEnabled);
    controls->param->setEnabled(fade->paramEnabled);
    controls->stepUp->setEnabled(fade->paramEnabled);
    controls->stepDown->setEnabled(fade->paramEnabled);
    for (TextField* point : {controls->x1, controls->y1, controls->x2, controls->y2})
      point->setEnabled(fade->pointsEnabled);
  }
  std::string names = f.fileName;
  for (char& c : names)
    if (c == '\r') c = '\n';
  fileName1->setText(names);
  fileLength->setText(f.fileLength);
  filePeakTime->setText(f.filePeakTime);
  filePeakVal->setText(f.filePeakVal);
  filePeakTime->setEnabled(f.filePeakEnabled);
  filePeakVal->setEnabled(f.filePeakEnabled);
  fileSampleRate->setText(f.sampleRate);
  fileSampleSize->setText(f.sampleSize);
  fileBitOrdering->setText(f.bitOrdering);
  fileType->setText(f.fileType);
  fileMode->setText(f.fileMode);
  fileCreaDate1->setText(f.creationDate);
  fileModDate1->setText(f.modificationDate);
  fileSize1->setText(f.fileSize);
  nextButton->setEnabled(m_info.state.nextEnabled);
  prevButton->setEnabled(m_info.state.prevEnabled);
}

void SvDlogRgnInfo::collect() {
  SvRegionInfoFields& f = m_info.fields;
  for (auto& [field, member] : m_textFields) f.*member = field->text();
  for (auto [controls, fade] : {std::pair{&fadeIn, &f.fadeIn}, std::pair{&fadeOut, &f.fadeOut}}) {
    fade->type = controls->type->selectedIndex();
    fade->length = controls->length->text();
    fade->param = controls->param->text();
    fade->x1 = controls->x1->text();
    fade->y1 = controls->y1->text();
    fade->x2 = controls->x2->text();
    fade->y2 = controls->y2->text();
  }
}

void SvDlogRgnInfo::doOk() {
  collect();
  const bool written = m_info.ok();
  show();
  if (written) endModal(1);
}

void SvDlogRgnInfo::step(bool forward) {
  collect();
  if (forward)
    m_info.next();
  else
    m_info.previous();
  show();
}

void SvDlogRgnInfo::exchangeFile() {
  OpenPanelOptions options;
  options.message = "Please locate the new audio file.";
  const auto chosen = runOpenPanel(options);
  if (!chosen || chosen->empty()) return;
  collect();
  m_info.exchangeFile(chosen->front().string());
  show();
}

bool SvDlogRgnInfo::presentDlog(SvRegion* region) {
  if (region == nullptr) return false;
  SvDlogRgnInfo dialog(*region);
  dialog.runModal();
  return dialog.m_info.state.setDirty;
}

bool SvDlog_RunRegionInfo(SvRegion* region) {
  const bool written = SvDlogRgnInfo::presentDlog(region);
  if (written && region->docData() != nullptr)
    if (SvWaveHandler* handler = region->docData()->waveHandler()) handler->displayWaveView();
  return written;
}
