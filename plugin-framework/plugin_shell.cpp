#include "plugin-framework/plugin_shell.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "plugin-framework/c_locale_numbers.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/data_exchange.h"
#include "plugin-framework/dependency.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Configuration tables are constant arrays; anything longer is not one.
constexpr long kMaxConfigurations = 4096;

long ClampBusCount(int32_t count) { return std::clamp<long>(count, 0, kMaxBuses); }

bool IsUsableLayout(long layout) { return layout >= 1 && layout <= 8; }

// Raises the busy depth for the lifetime of the guard, also when the plug-in
// throws.
class BusyDepthScope {
public:
    explicit BusyDepthScope(long& depth) : depth_(depth) { ++depth_; }
    ~BusyDepthScope() { --depth_; }
    BusyDepthScope(const BusyDepthScope&) = delete;
    BusyDepthScope& operator=(const BusyDepthScope&) = delete;

private:
    long& depth_;
};

}  // namespace

CPlugInShell::CPlugInShell(const char* longName, const char* shortName, const char* altName, long variant)
    : longName_(longName ? longName : ""), shortName_(shortName), altName_(altName), variant_(variant) {
    for (CDataExchange*& slot : exchange_) slot = &CDataExchange::Empty();
}

CPlugInShell::~CPlugInShell() {
    // Dependencies unregister from their controllers, so they go first.
    dependencies_.clear();
    controllers_.clear();
}

void CPlugInShell::SetPlugInInfo(long id, unsigned long infoFlags, const char* category) {
    plugInId_ = id;
    infoFlags_ = infoFlags;
    category_ = category ? category : "";
}

void CPlugInShell::SetDefaults(long count, const double* values) {
    if (values == nullptr) return;
    for (long i = 1; i < count; ++i) {
        if (CCTRLController* controller = GetController(i)) controller->SetDefault(static_cast<float>(values[i]), nullptr);
    }
}

void CPlugInShell::SetDefaults(std::initializer_list<double> values) {
    SetDefaults(static_cast<long>(values.size()), values.begin());
}

void CPlugInShell::IndexControllers() {
    for (long i = 1; i < static_cast<long>(controllers_.size()); ++i) {
        if (controllers_[i]) controllers_[i]->SetIndex(i);
    }
}

void CPlugInShell::AddDependency(CDEPDependency* dependency) {
    dependencies_.emplace_back(GCheckAlloc(dependency));
}

void CPlugInShell::ClearDependencies() { dependencies_.clear(); }

CDEPDependency* CPlugInShell::GetDependency(long index) const {
    if (index < 0 || index >= GetDependencyCount()) return nullptr;
    return dependencies_[index].get();
}

long CPlugInShell::AddController(CCTRLController* controller) {
    std::unique_ptr<CCTRLController> owned(GCheckAlloc(controller));
    if (controllers_.empty()) controllers_.push_back(nullptr);  // parameters count from 1
    controllers_.push_back(std::move(owned));
    return static_cast<long>(controllers_.size()) - 1;
}

long CPlugInShell::AddEmptyControllerSlot() {
    if (controllers_.empty()) controllers_.push_back(nullptr);
    controllers_.push_back(nullptr);
    return static_cast<long>(controllers_.size()) - 1;
}

// ---- Identity ----

void CPlugInShell::GetFittingName(char* text, long size) const {
    if (text == nullptr || size <= 0) return;
    const bool fits = static_cast<long>(std::strlen(longName_)) <= size - 1;
    CopyText(text, size, fits || shortName_ == nullptr ? longName_ : shortName_);
}

void CPlugInShell::GetFittingAltName(char* text, long size) const {
    if (text == nullptr || size <= 0) return;
    if (altName_ && static_cast<long>(std::strlen(altName_)) <= size - 1) {
        CopyText(text, size, altName_);
        return;
    }
    GetFittingName(text, size);
}

long CPlugInShell::GetInfoLayout() const {
    long layout = static_cast<long>((infoFlags_ >> 9) & 0x3);
    for (int bit = 11; bit <= 16; ++bit) {
        if (infoFlags_ & (1ul << bit)) layout += bit - 8;
    }
    return layout;
}

// ---- Channel configurations ----

long CPlugInShell::GetConfigurationCount() {
    if (configCount_ < 0) {
        TConfigurationTable table = GetConfigurations();
        long count = 0;
        if (table) {
            while (count < kMaxConfigurations && table[count] != nullptr) ++count;
        }
        configCount_ = count;
    }
    return configCount_;
}

const TChannelConfiguration* CPlugInShell::ConfigurationRecord(long config) {
    if (config < 0 || config >= GetConfigurationCount()) return nullptr;
    return GetConfigurations()[config];
}

long CPlugInShell::GetInputBusCount(long config) {
    const TChannelConfiguration* record = ConfigurationRecord(config);
    return record ? ClampBusCount(record->inputBusCount) : 0;
}

long CPlugInShell::GetInputBusLayout(long config, long bus) {
    const TChannelConfiguration* record = ConfigurationRecord(config);
    if (!record || bus < 0 || bus >= ClampBusCount(record->inputBusCount)) return 0;
    return record->inputLayouts[bus];
}

long CPlugInShell::GetOutputBusCount(long config) {
    const TChannelConfiguration* record = ConfigurationRecord(config);
    return record ? ClampBusCount(record->outputBusCount) : 0;
}

long CPlugInShell::GetOutputBusLayout(long config, long bus) {
    const TChannelConfiguration* record = ConfigurationRecord(config);
    if (!record || bus < 0 || bus >= ClampBusCount(record->outputBusCount)) return 0;
    return record->outputLayouts[bus];
}

bool CPlugInShell::SelectConfiguration(long index) {
    if (GetConfigurations() == nullptr || selectedConfig_ >= 0) return false;
    const TChannelConfiguration* record = ConfigurationRecord(index);
    if (record == nullptr) return false;
    selectedConfig_ = index;
    selectedRecord_ = record;
    selectedIdentifier_ = record->identifier;
    inputBusCount_ = ClampBusCount(record->inputBusCount);
    totalInputChannels_ = 0;
    for (long bus = 0; bus < inputBusCount_; ++bus) {
        inputBusChannels_[bus] = GetLayoutChannelCount(record->inputLayouts[bus]);
        totalInputChannels_ += inputBusChannels_[bus];
    }
    outputBusCount_ = ClampBusCount(record->outputBusCount);
    totalOutputChannels_ = 0;
    for (long bus = 0; bus < outputBusCount_; ++bus) {
        outputBusChannels_[bus] = GetLayoutChannelCount(record->outputLayouts[bus]);
        totalOutputChannels_ += outputBusChannels_[bus];
    }
    ConfigurationSelected();
    return true;
}

long CPlugInShell::FindConfiguration(long inChannels, long outChannels) {
    for (long i = 0; i < GetConfigurationCount(); ++i) {
        const TChannelConfiguration* record = ConfigurationRecord(i);
        if (record == nullptr) continue;
        const long inputBuses = ClampBusCount(record->inputBusCount);
        bool usable = true;
        for (long bus = 0; bus < inputBuses; ++bus) usable = usable && IsUsableLayout(record->inputLayouts[bus]);
        if (!usable) continue;
        auto inputChannels = [&](long bus) { return GetLayoutChannelCount(record->inputLayouts[bus]); };
        const bool inputsMatch = (inChannels == 0 && inputBuses == 0) ||
                                 (inputBuses == 1 && inputChannels(0) == inChannels) ||
                                 (inputBuses == 2 && inputChannels(0) == inChannels && inputChannels(1) == inChannels);
        if (!inputsMatch) continue;
        long outputs = 0;
        for (long bus = 0; bus < ClampBusCount(record->outputBusCount); ++bus) {
            outputs += GetLayoutChannelCount(record->outputLayouts[bus]);
        }
        if (outputs == outChannels) return i;
    }
    return -1;
}

long CPlugInShell::GetInputChannels(long bus) const {
    if (selectedConfig_ < 0 || bus < 0 || bus >= inputBusCount_) return 0;
    return inputBusChannels_[bus];
}

long CPlugInShell::GetOutputChannels(long bus) const {
    if (selectedConfig_ < 0 || bus < 0 || bus >= outputBusCount_) return 0;
    return outputBusChannels_[bus];
}

long CPlugInShell::GetInputLayout(long bus) const {
    if (selectedRecord_ == nullptr || bus < 0 || bus >= inputBusCount_) return 0;
    return selectedRecord_->inputLayouts[bus];
}

long CPlugInShell::GetOutputLayout(long bus) const {
    if (selectedRecord_ == nullptr || bus < 0 || bus >= outputBusCount_) return 0;
    return selectedRecord_->outputLayouts[bus];
}

std::vector<long> CPlugInShell::GetChannelOrder(long layout) const {
    const long channels = GetLayoutChannelCount(layout);
    std::vector<std::pair<float, long>> positions;
    for (long c = 0; c < channels; ++c) {
        const float position = host_ ? host_->GetChannelPosition(layout, c) : CHost::kNoChannelPosition;
        positions.emplace_back(position, c);
    }
    std::sort(positions.begin(), positions.end());
    std::vector<long> order;
    for (const auto& entry : positions) order.push_back(entry.second);
    return order;
}

void CPlugInShell::UseOutputsAsInputs(TBufferList& list) const {
    if (selectedConfig_ < 0 || inputBusCount_ < 1 || outputBusCount_ < 1) return;
    if (inputBusChannels_[0] < outputBusChannels_[0] || list.inputs == list.outputs) return;
    if (list.inputs == nullptr || list.outputs == nullptr) return;
    std::copy_n(list.outputs, outputBusChannels_[0], list.inputs);
}

// ---- Parameter access ----

bool CPlugInShell::IsVisible(CCTRLController* controller) const {
    return controller != nullptr && !controller->IsHidden();
}

CCTRLController* CPlugInShell::VisibleController(long index) {
    CCTRLController* controller = GetController(index);
    return IsVisible(controller) ? controller : nullptr;
}

bool CPlugInShell::GetParameter(long index, float* value) {
    CCTRLController* controller = GetController(index);
    if (controller == nullptr || value == nullptr) return false;
    *value = controller->GetValue();
    return true;
}

bool CPlugInShell::GetVisibleParameter(long index, float* value) {
    CCTRLController* controller = VisibleController(index);
    if (controller == nullptr || value == nullptr) return false;
    *value = controller->GetValue();
    return true;
}

bool CPlugInShell::SetParameter(long index, float value) {
    CCTRLController* controller = GetController(index);
    if (controller == nullptr || controller->IsFixed()) return false;
    stateFlags_ |= kStateHostSetting;
    const bool result = controller->SetValue(value, kReasonUser, nullptr);
    stateFlags_ &= ~kStateHostSetting;
    return result;
}

long CPlugInShell::GetParameterStep(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetStep() : 0;
}

long CPlugInShell::GetVisibleParameterStep(long index) {
    CCTRLController* controller = VisibleController(index);
    return controller ? controller->GetStep() : 0;
}

void CPlugInShell::SetParameterStep(long index, long step, long reason) {
    CCTRLController* controller = GetController(index);
    if (controller && !controller->IsFixed()) controller->SetStep(step, reason, nullptr);
}

void CPlugInShell::SetParameterStepFromHost(long index, long step, long reason) {
    CCTRLController* controller = VisibleController(index);
    if (controller == nullptr || controller->IsFixed()) return;
    stateFlags_ |= kStateHostSetting;
    controller->SetStep(step, reason, nullptr);
    stateFlags_ &= ~kStateHostSetting;
}

long CPlugInShell::GetParameterMaxStep(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetStepCount() : 0;
}

long CPlugInShell::GetVisibleParameterMaxStep(long index) {
    CCTRLController* controller = VisibleController(index);
    return controller ? controller->GetStepCount() : 0;
}

long CPlugInShell::GetParameterDefaultStep(long index) {
    CCTRLController* controller = GetController(index);
    long step = 0;
    if (controller == nullptr || !controller->ValueToStep(controller->GetDefault(), &step)) return 0;
    return step;
}

float CPlugInShell::GetParameterDefault(long index) {
    CCTRLController* controller = VisibleController(index);
    return controller ? controller->GetDefault() : 0.0f;
}

void CPlugInShell::GetParameterName(long index, char* text, long size) {
    CCTRLController* controller = VisibleController(index);
    CopyText(text, size, "");
    if (controller && size > 0) controller->GetName(text, static_cast<unsigned long>(size));
}

void CPlugInShell::GetAnyParameterName(long index, char* text, long size) {
    CCTRLController* controller = GetController(index);
    CopyText(text, size, "");
    if (controller && size > 0) controller->GetName(text, static_cast<unsigned long>(size));
}

void CPlugInShell::GetParameterInfoText(long index, char* text, long size) {
    CopyText(text, size, "");
    CCTRLController* controller = VisibleController(index);
    if (controller && controller->GetInfoText()) CopyText(text, size, controller->GetInfoText());
}

void CPlugInShell::GetParameterUnit(long index, char* text, long size) {
    CopyText(text, size, "");
    if (CCTRLController* controller = GetController(index)) controller->GetUnit(text, size);
}

void CPlugInShell::GetParameterStepText(long index, char* text, long size, long step) {
    CopyText(text, size, "");
    if (CCTRLController* controller = VisibleController(index)) controller->StepToText(text, size, step);
}

void CPlugInShell::GetAnyParameterStepText(long index, char* text, long size, long step) {
    CopyText(text, size, "");
    if (CCTRLController* controller = GetController(index)) controller->StepToText(text, size, step);
}

const char* CPlugInShell::GetParameterStepShortText(long index, long step) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetStepShortText(step) : nullptr;
}

bool CPlugInShell::ParameterStepToValue(long index, long step, float* value) {
    CCTRLController* controller = VisibleController(index);
    return controller && value && controller->StepToValue(step, value);
}

bool CPlugInShell::ParameterValueToStep(long index, float value, long* step) {
    CCTRLController* controller = VisibleController(index);
    return controller && step && controller->ValueToStep(value, step);
}

bool CPlugInShell::ParameterTextToStep(long index, const char* text, long* step) {
    CCTRLController* controller = VisibleController(index);
    return controller && step && controller->TextToStep(text, step);
}

uint32_t CPlugInShell::GetParameterFlags(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetStateFlags() : kMissingParameterFlags;
}

void CPlugInShell::RestrictParameters(const TParameterRestriction& restriction) {
    auto isListed = [&](long parameter) {
        if (restriction.visible == nullptr) return false;
        for (long k = 0; k < restriction.visibleCount; ++k) {
            if (restriction.visible[k] + 1 == parameter) return true;
        }
        return false;
    };
    for (long i = 1; i < GetControllerCount(); ++i) {
        CCTRLController* controller = GetController(i);
        if (controller == nullptr || isListed(i)) continue;
        controller->AddStateFlags(kCtrlHidden);
        controller->ClearStateFlags(kCtrlPlugInMark);
    }
    for (long k = 0; k < restriction.fixedCount; ++k) {
        CCTRLController* controller = nullptr;
        if (restriction.fixedSteps) {
            controller = GetController(restriction.fixedSteps[k].index + 1L);
            if (controller) controller->SetStep(restriction.fixedSteps[k].step, kReasonUser, nullptr);
        } else if (restriction.fixedValues) {
            controller = GetController(restriction.fixedValues[k].index + 1L);
            if (controller) controller->SetValue(restriction.fixedValues[k].value, kReasonUser, nullptr);
        }
        if (controller) {
            controller->AddStateFlags(kCtrlFixed);
            controller->ClearStateFlags(kCtrlPlugInMark);
        }
    }
}

bool CPlugInShell::IsParameterChanged(long index) {
    CCTRLController* controller = GetController(index);
    return controller && controller->IsChanged();
}

void CPlugInShell::SetParameterChanged(long index, bool changed) {
    if (CCTRLController* controller = GetController(index)) controller->SetChanged(changed);
}

bool CPlugInShell::IsParameterStepEnabled(long index, long step) {
    CCTRLController* controller = GetController(index);
    return controller && controller->IsStepEnabled(step);
}

// ---- Notification and services ----

void CPlugInShell::NotifyHost(long index, long code) {
    if (host_ == nullptr) return;
    host_->PrepareNotify(index);
    if (stateFlags_ & kStateQuiet) return;
    // Hidden parameters and parameters without steps are not reported.
    if (code <= kNotifyValueChangedQuietly && index >= 0 && GetVisibleParameterMaxStep(index) == 0) return;
    host_->Notify(index, code);
}

void CPlugInShell::SetTailLength(long frames) {
    if (frames == tailLength_) return;
    tailLength_ = frames;
    NotifyHost(-1, kNotifyLatencyChanged);
}

void CPlugInShell::SetLatency(long samples) {
    if (samples == latency_) return;
    latency_ = samples;
    NotifyHost(-1, kNotifyLatencyChanged);
}

bool CPlugInShell::SetModified(bool modified) {
    const bool previous = IsModified();
    if (modified) {
        stateFlags_ |= kStateModified;
        if (!previous && busyDepth_ == 0) NotifyHost(-1, kNotifySettingModified);
    } else {
        stateFlags_ &= ~kStateModified;
    }
    return previous;
}

void CPlugInShell::SetHostRequestCallback(HostRequestCallback callback, void* userData) {
    hostRequest_ = callback;
    hostRequestData_ = userData;
}

void CPlugInShell::CallHostCallback() {
    if (hostRequest_) hostRequest_(hostRequestData_, kRequestHostCall);
}

void CPlugInShell::SetHostFlag(bool flag) {
    const bool changed = flag != hostFlag_;
    hostFlag_ = flag;
    if (changed && hostRequest_) hostRequest_(hostRequestData_, kRequestHostFlag);
}

void CPlugInShell::SetPerformanceCallback(PerformanceCallback callback, void* userData) {
    performance_ = callback;
    performanceData_ = userData;
}

long CPlugInShell::PerformanceChanged(unsigned long reason) {
    return performance_ ? performance_(performanceData_, GetPerformance(), reason) : 0;
}

void CPlugInShell::SetActive(bool active) {
    active_ = active;
    if (initialised_ && active) {
        BusyDepthScope busy(busyDepth_);
        OnActivate();
    }
}

bool CPlugInShell::AskDSP(long selector) {
    CDataExchange* dsp = GetDSPObject();
    return dsp != nullptr && dsp != GetStaticExchange() && dsp->Query(selector);
}

// ---- Data exchange ----

const void* CPlugInShell::GetExchangeData(long id, long size, long index, long slot, bool swap) {
    if (slot < 0 || slot > 2 || exchange_[slot] == nullptr) return nullptr;
    return exchange_[slot]->GetData(id, size, index, swap);
}

bool CPlugInShell::GetExchangeBool(long id, long index, long slot) {
    const void* data = GetExchangeData(id, 1, index, slot, false);
    return data && *static_cast<const unsigned char*>(data) != 0;
}

long CPlugInShell::GetExchangeLong(long id, long index, long slot) {
    const void* data = GetExchangeData(id, 4, index, slot, false);
    if (data == nullptr) return 0;
    int32_t value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

float CPlugInShell::GetExchangeFloat(long id, long index, long slot) {
    const void* data = GetExchangeData(id, 4, index, slot, false);
    if (data == nullptr) return 0.0f;
    float value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

void CPlugInShell::SetExchangeData(long id, const void* data, long size, long index, long slot, bool swap) {
    if (slot < 0 || slot > 2 || exchange_[slot] == nullptr) return;
    exchange_[slot]->SetData(id, data, size, index, swap);
}

void CPlugInShell::SetExchange1(CDataExchange* exchange) { exchange_[1] = exchange ? exchange : GetStaticExchange(); }

void CPlugInShell::SelectExchange(long slot) {
    if (slot >= 0 && slot <= 2) exchange_[2] = exchange_[slot];
}

CDataExchange* CPlugInShell::GetStaticExchange() { return &CDataExchange::Empty(); }

// ---- Lifecycle and processing ----

long CPlugInShell::Init() {
    if (initialised_) return kInitAlreadyDone;
    if (host_ == nullptr) return kInitNoHost;
    if (controllers_.empty()) controllers_.push_back(nullptr);
    long result;
    try {
        BusyDepthScope busy(busyDepth_);
        result = InitPlugIn();
    } catch (...) {
        return kInitFailed;
    }
    // A plug-in whose initialisation failed is not run: the host gets its
    // error and the instance stays uninitialised.
    if (result != 0) return result;
    SetModified(false);
    exchange_[0] = exchange_[2] = GetDSPObject() ? GetDSPObject() : GetStaticExchange();
    PerformanceChanged(kPerformanceAfterInit);
    initialised_ = true;
    Reset();
    return result;
}

void CPlugInShell::Reset() {
    if (!initialised_ || processing_) return;
    // A render never begins with a ramp: the output gain starts at its
    // target, and a shell drops a fade it had begun, whether or not a
    // deferred change was still waiting (one applied here ends outside
    // processing, where no block would fade it in).
    FlushParameterChanges();
    deferredPending_.store(false);
    JumpToGain();
    blockPosition_.store(0, std::memory_order_relaxed);
    ResetDSP();
}

void CPlugInShell::FlushParameterChanges() {
    const long pending = pendingChanges_.exchange(0);
    if (pending == 0) return;
    if (deferredPending_.exchange(false)) {
        const long last = lastChanged_.load();
        if (pending == 1 && last > 0) {
            ParameterChanged(last);
        } else {
            for (long i = 1; i < GetControllerCount(); ++i) {
                CCTRLController* controller = GetController(i);
                if (controller && controller->IsDeferredUpdate()) ParameterChanged(i);
            }
            AllParametersChanged(0);
        }
    } else {
        AllParametersChanged(0);
    }
    lastChanged_.store(-1);
}

bool CPlugInShell::AllBus0BuffersPresent(const TBufferList& list) const {
    if (selectedConfig_ < 0) return true;
    const long inputs = inputBusCount_ > 0 ? inputBusChannels_[0] : 0;
    const long outputs = outputBusCount_ > 0 ? outputBusChannels_[0] : 0;
    if (inputs > 0 && list.inputs == nullptr) return false;
    if (outputs > 0 && list.outputs == nullptr) return false;
    for (long c = 0; c < inputs; ++c) if (list.inputs[c] == nullptr) return false;
    for (long c = 0; c < outputs; ++c) if (list.outputs[c] == nullptr) return false;
    return true;
}

void CPlugInShell::SilenceOutputs(TBufferList& list) const {
    if (selectedConfig_ < 0 || outputBusCount_ < 1 || list.outputs == nullptr || list.frameCount <= 0) return;
    for (long c = 0; c < outputBusChannels_[0]; ++c) {
        if (list.outputs[c]) std::fill_n(list.outputs[c], list.frameCount, 0.0f);
    }
}

void CPlugInShell::Process(TBufferList& list) {
    if (!initialised_ || processing_) return;
    processing_ = true;
    blockPosition_.store(list.blockPosition, std::memory_order_relaxed);
    if (!AllBus0BuffersPresent(list)) {
        SilenceOutputs(list);
    } else if (deferredPending_.load()) {
        BeginDeferredUpdate();
        ProcessBuffers(list);
        if (gainStageEnabled_) ApplyGain(requestedOutputs_, list);
        FlushParameterChanges();
        EndDeferredUpdate();
    } else {
        FlushParameterChanges();
        ProcessBuffers(list);
        if (gainStageEnabled_) ApplyGain(requestedOutputs_, list);
    }
    processing_ = false;
}

long CPlugInShell::PollValuesChanged() {
    if (!valuesChanged_) return 0;
    valuesChanged_ = false;
    return 0x7FFFFFFF;
}

void CPlugInShell::SetGainFactor(int which, float factor) {
    if (which == 0 || which == 1) gainFactors_[which] = factor;
}

void CPlugInShell::ApplyGain(long channels, TBufferList& list) {
    const long n = list.frameCount;
    if (list.outputs == nullptr || n <= 0) return;
    channels = std::max(channels, 0L);
    auto forEachOutput = [&](auto&& work) {
        for (long c = 0; c < channels; ++c) {
            if (list.outputs[c]) work(list.outputs[c]);
        }
    };
    const float target = gainFactors_[0] * gainFactors_[1];
    float start = currentGain_;
    float end = target;
    switch (gainRampState_.load()) {
    case kGainMuted:
        forEachOutput([&](float* out) { std::fill_n(out, n, 0.0f); });
        return;
    case kGainFadeOut:
        gainRampState_ = kGainMuted;
        end = 0.0f;
        break;
    case kGainFadeIn:
        gainRampState_ = kGainFollow;
        break;
    case kGainJump:
        gainRampState_ = kGainFollow;
        currentGain_ = start = target;
        break;
    default:
        break;
    }
    if (start != end) {
        const float increment = (end - start) / static_cast<float>(n);
        float last = end;
        forEachOutput([&](float* out) {
            float gain = start;
            for (long i = 0; i < n; ++i) {
                gain += increment;
                out[i] *= gain;
            }
            last = gain;
        });
        currentGain_ = last;
        return;
    }
    if (currentGain_ == 0.0f) {
        forEachOutput([&](float* out) { std::fill_n(out, n, 0.0f); });
    } else if (std::abs(currentGain_ - 1.0f) > 1e-10f) {
        const float gain = currentGain_;
        forEachOutput([&](float* out) {
            for (long i = 0; i < n; ++i) out[i] *= gain;
        });
    }
}

// ---- Virtual operations: the base's answers ----

bool CPlugInShell::SupportsChannels(long in, long out) { return FindConfiguration(in, out) != -1; }

long CPlugInShell::GetMaxSideChainChannels() {
    long most = 0;
    for (long i = 0; i < GetConfigurationCount(); ++i) {
        if (GetInputBusCount(i) == 2) most = std::max(most, GetLayoutChannelCount(GetInputBusLayout(i, 1)));
    }
    return most;
}

long CPlugInShell::SetChannels(long in, long out) {
    if (GetConfigurations() != nullptr) return SelectConfiguration(FindConfiguration(in, out)) ? 1 : 0;
    requestedInputs_ = in;
    requestedOutputs_ = out;
    return out;
}

void CPlugInShell::GetChannels(long* in, long* out) {
    if (in) *in = requestedInputs_;
    if (out) *out = requestedOutputs_;
}

long CPlugInShell::GetDelaySamples() { return 0; }

float CPlugInShell::GetProgress() { return busyCount_ <= 0 ? 100.0f : -1.0f; }

void CPlugInShell::SetTempo(float bpm) {
    if (bpm == tempo_) return;
    tempo_ = bpm;
    if (initialised_) TempoChanged(bpm);
}

void CPlugInShell::Idle() {}

long CPlugInShell::GetProgramCount() { return 0; }

long CPlugInShell::GetProgramName(long, long, char*) { return 0; }

long CPlugInShell::GetProgram() { return 0; }

long CPlugInShell::SetProgram(long) { return 24864; }

long CPlugInShell::GetControllerCount() { return static_cast<long>(controllers_.size()); }

long CPlugInShell::GetParameterCount() { return GetControllerCount(); }

long CPlugInShell::GetSettingInfo(const void*, long) { return 0; }

void CPlugInShell::ResetParameters(long index) {
    auto resetOne = [&](long i, long reason) {
        CCTRLController* controller = GetController(i);
        if (controller == nullptr) return;
        if (controller->GetStepCount() > 0) controller->SetValue(controller->GetDefault(), reason, nullptr);
        else controller->SetStep(0, reason, nullptr);
    };
    if (index > 0) {
        resetOne(index, kReasonCompleting);
        return;
    }
    if (index < 0) return;
    for (long i = GetParameterCount(); i < GetControllerCount(); ++i) resetOne(i, kReasonRestore);
    for (long i = 1; i < GetParameterCount(); ++i) resetOne(i, kReasonRestore);
    if (wetOnly_) ApplyWetOnly();
    if (active_) OnActivate();
}

bool CPlugInShell::ApplyWetOnly() { return false; }

void CPlugInShell::SetWetOnly(bool wetOnly) {
    const bool switchedOn = wetOnly && !wetOnly_;
    wetOnly_ = wetOnly;
    if (switchedOn && initialised_) ApplyWetOnly();
}

long CPlugInShell::OnActivate() { return 0; }

long CPlugInShell::HasEditor() { return 0; }

TEditorSize CPlugInShell::GetEditorSize() { return {}; }

long CPlugInShell::OpenEditor(void*, long) { return 0; }

void CPlugInShell::SetEditorFactor(float) {}

float CPlugInShell::GetEditorFactor() { return 1.0f; }

long CPlugInShell::CloseEditor() { return 0; }

void CPlugInShell::ActivateEditor() {}

void CPlugInShell::DeactivateEditor() {}

long CPlugInShell::RunWithEditor(long, long, long) { return 0; }

CDataExchange* CPlugInShell::GetDSPObject() { return GetStaticExchange(); }

float CPlugInShell::GetPerformance() { return 5.0f; }

void CPlugInShell::MarkDeferredChange() { deferredPending_.store(true); }

bool CPlugInShell::IsMuted() { return gainRampState_ == kGainMuted; }

void CPlugInShell::CountChange() { pendingChanges_.fetch_add(1); }

void CPlugInShell::AllParametersChanged(long) {}

void CPlugInShell::ParameterChanged(long) {}

void CPlugInShell::SetLastChanged(long index) { lastChanged_.store(index); }

void CPlugInShell::ConfigurationSelected() {
    requestedInputs_ = inputBusCount_ > 0 ? inputBusChannels_[0] : 0;
    requestedOutputs_ = totalOutputChannels_;
}

void CPlugInShell::TempoChanged(float) {}

void CPlugInShell::BeginDeferredUpdate() {
    gainRampState_ = kGainFadeOut;
    gainStageEnabled_ = true;
}

void CPlugInShell::EndDeferredUpdate() { gainRampState_ = kGainFadeIn; }

void CPlugInShell::JumpToGain() { gainRampState_ = kGainJump; }

CCTRLController* CPlugInShell::GetController(long index) {
    if (index < 0 || index >= static_cast<long>(controllers_.size())) return nullptr;
    return controllers_[index].get();
}

float CPlugInShell::Value(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetValue() : 0.0f;
}
