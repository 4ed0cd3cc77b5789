#include "engine/plugins/builtin_instance.h"

#include <algorithm>

#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"

CDSPLibInstance::CDSPLibInstance(int32_t id) : shell_(CPlugTab::CreateByID(id)) {
  if (!shell_) return;
  shell_->SetSampleRate(kInitialRate);
  shell_->SetTempo(kInitialTempo);
}

CDSPLibInstance::~CDSPLibInstance() { delete shell_; }

bool CDSPLibInstance::SetSampleRate(float rate) {
  if (!shell_) return false;
  sampleRate_ = rate;
  shell_->SetSampleRate(rate);
  return true;
}

bool CDSPLibInstance::Prepare(int32_t configuration) {
  if (!shell_ || configuration < 0) return false;
  shell_->SelectConfiguration(configuration);  // a refused selection does not stop Init
  return shell_->Init() == 0;
}

bool CDSPLibInstance::Reset() {
  if (!shell_) return false;
  shell_->Reset();
  return true;
}

void CDSPLibInstance::Process(TBufferList& record) {
  if (shell_) shell_->Process(record);
}

void CDSPLibInstance::SetHost(CHost* host) {
  if (shell_) shell_->SetHost(host);
}

void CDSPLibInstance::Idle() {
  if (shell_) shell_->Idle();
}

void CDSPLibInstance::FinishPendingWork() {
  if (shell_) shell_->FinishPendingWork();
}

int32_t CDSPLibInstance::GetLatency() const { return shell_ ? static_cast<int32_t>(shell_->GetLatency()) : 0; }

int32_t CDSPLibInstance::GetTailFrames() const {
  if (!shell_) return 0;
  const long tail = shell_->GetTailLength();
  // A negative tail, or the largest 32-bit value, means the plug-in rings on endlessly.
  const bool endless = tail < 0 || tail >= 2147483647L;
  const double frames = endless ? 120.0 * sampleRate_ : static_cast<double>(tail);
  return static_cast<int32_t>(std::min(frames, 1.0e9));
}

float CDSPLibInstance::GetLatencySeconds() const {
  if (!shell_) return 0.0f;
  const long delay = shell_->GetLatency();
  return delay < 0 ? 120.0f : static_cast<float>(delay) / sampleRate_;
}

bool CDSPLibInstance::OpenEditor(void* parentView, long flag) {
  return !shell_ || shell_->OpenEditor(parentView, flag) == 1;
}

bool CDSPLibInstance::CloseEditor() { return !shell_ || shell_->CloseEditor() != 0; }

TEditorSize CDSPLibInstance::GetEditorSize() { return shell_ ? shell_->GetEditorSize() : TEditorSize{}; }

int32_t CDSPLibInstance::GetParameterCount() {
  return shell_ ? static_cast<int32_t>(shell_->GetControllerCount()) : 0;
}

const char* CDSPLibInstance::GetParameterName(int32_t index) {
  if (!shell_) return nullptr;
  name_[0] = '\0';
  shell_->GetParameterName(index, name_, sizeof name_);
  return name_;
}

bool CDSPLibInstance::IsParameterHidden(int32_t index) {
  return !shell_ || (shell_->GetParameterFlags(index) & kHiddenFlag) != 0;
}

const char* CDSPLibInstance::GetParameterUnit(int32_t index) {
  if (!shell_) return nullptr;
  unit_[0] = '\0';
  shell_->GetParameterUnit(index, unit_, sizeof unit_);
  return unit_;
}

bool CDSPLibInstance::GetParameterStepText(int32_t index, char* buffer, size_t size, int32_t step) {
  if (!shell_ || !buffer || size == 0) return false;
  shell_->GetParameterStepText(index, buffer, static_cast<long>(size), step);
  return true;
}

int32_t CDSPLibInstance::GetParameterMaxStep(int32_t index) {
  return shell_ ? static_cast<int32_t>(shell_->GetVisibleParameterMaxStep(index)) : 0;
}

bool CDSPLibInstance::GetParameter(int32_t index, float* value) {
  return shell_ && value && shell_->GetVisibleParameter(index, value);
}

bool CDSPLibInstance::SetParameter(int32_t index, float value) { return shell_ && shell_->SetParameter(index, value); }

bool CDSPLibInstance::ResetToDefaults() {
  if (shell_) shell_->ResetParameters(0);
  return true;
}

int32_t CDSPLibInstance::GetParameterDefaultStep(int32_t index) {
  return shell_ ? static_cast<int32_t>(shell_->GetParameterDefaultStep(index)) : 0;
}

bool CDSPLibInstance::AcceptsSetting(const void* data, int32_t size) {
  return shell_ && shell_->AcceptsSetting(data, size);
}

int32_t CDSPLibInstance::ExportSetting(void* buffer) {
  return shell_ ? static_cast<int32_t>(shell_->ExportSetting(buffer)) : 0;
}

bool CDSPLibInstance::ImportSetting(const void* data, int32_t size) {
  return shell_ && data && size > 0 && shell_->ImportSetting(data, size, 0);
}

bool CDSPLibInstance::IsSettingModified() const {
  return shell_ && (shell_->GetStateFlags() & kModifiedState) != 0;
}

// --- Parameter faders -------------------------------------------------------------

namespace {

std::string TextOr(const char* text) { return text ? text : ""; }

}  // namespace

CCTRLDSP::CCTRLDSP(int32_t index, CZEPTDSPLibProcessor* node)
    : CZEPTFader(TextOr(node->Instance()->GetParameterName(index)), "",
                 TextOr(node->Instance()->GetParameterUnit(index)), node->Instance()->GetParameterMaxStep(index),
                 node, false),
      node_(node),
      index_(index) {}

int CCTRLDSP::SetValueFromFloat(float value, bool) { return node_->Instance()->SetParameter(index_, value) ? 1 : 0; }

int CCTRLDSP::GetValue() const {
  CPlugInShell* shell = node_->Instance()->Shell();
  if (!shell) return 0;
  const long step = shell->GetVisibleParameterStep(index_);
  return step < 0 ? 0 : static_cast<int>(step);
}

int CCTRLDSP::SetValue(int value, bool notify) {
  CPlugInShell* shell = node_->Instance()->Shell();
  if (!shell) return 0;
  const uint32_t flags = shell->GetParameterFlags(index_);
  if (flags & (CDSPLibInstance::kHiddenFlag | kCtrlFixed)) return 1;
  shell->SetParameterStep(index_, value, notify ? kNotifyReason : 0);
  return 1;
}

bool CCTRLDSP::IsHidden() const { return node_->Instance()->IsParameterHidden(index_); }

int CCTRLDSP::ValueText(char* buffer, size_t size, int value) {
  node_->Instance()->GetParameterStepText(index_, buffer, size, value);
  return 1;
}
