#include "plugins/distortion-amp/guitar_amp_shell.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "dsp/cabinet_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "plugins/distortion-amp/guitar_amp_model_fx.h"
#include "plugins/distortion-amp/guitar_amp_models.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr uint16_t kVersionWithChunks = 2;
constexpr unsigned long kPerformanceLayout = 8;
constexpr uint32_t kChunkFull = MakeFourCharCode('C', 'P', 'R', 'O');
constexpr uint32_t kChunkEasy = MakeFourCharCode('C', 'X', 'P', 'R');

struct TEntry {
    const char* text;
    const char* shortText;
    float value;
};
// The amp menu's order of the models.
constexpr int kAmpOrder[] = {6, 10, 7, 8, 11, 9, 1, 2, 3, 4, 5};
constexpr TEntry kEqModels[] = {
    {"British1", "British1", 1}, {"British2", "British2", 2}, {"American", "American", 3}, {"Modern", "Modern", 0}};
constexpr TEntry kSpeakers[] = {
    {"UK 1x12 open back", "UK 1x12 open", 17},
    {"UK 2x12 open back", "UK 2x12 open", 18},
    {"UK 2x12 closed", "UK 2x12 closed", 13},
    {"UK 4x12 closed slanted", "UK 4x12 closed", 14},
    {"US 1x10 open back", "US 1x10 open", 15},
    {"US 1x12 open back 1", "US 1x12 open 1", 16},
    {"US 1x12 open back 2", "US 1x12 open 2", 6},
    {"US 1x12 open back 3", "US 1x12 open 3", 10},
    {"US broad range", "US broad range", 9},
    {"Analog simulation", "Analog simulation", 7},
    {"UK 1x12 (Corbella)", "UK 1x12 (Crb)", 4},
    {"UK 4x12 (Corbella)", "UK 4x12 (Crb)", 3},
    {"US 1x12 bass reflex (Corbella)", "US 1x12 r (Crb)", 5},
    {"US 1x12 open back (Corbella)", "US 1x12 o (Crb)", 8},
    {"DI-Box", "DI-Box", 11},
};
constexpr TEntry kMicrophoneTypes[] = {
    {"condenser", "condenser", 2}, {"dynamic", "dynamic", 1}, {"undefined", "undefined", 0}};
constexpr TEntry kMicrophonePositions[] = {
    {"centered", "centered", 1}, {"off-center", "off-center", 2}, {"undefined", "undefined", 0}};
constexpr TEntry kFxModes[] = {{"Tremolo", "Tremolo", 0}, {"Vibrato", "Vibrato", 1}};
constexpr TEntry kReverbModes[] = {
    {"Spring 2*2 F", "Spring 2*2 F", 0}, {"Spring 2*2 H", "Spring 2*2 H", 1}, {"Spring 3*2", "Spring 3*2", 2}};

// Speakers without a compressor after the cabinet.
bool SpeakerSkipsCompressor(int speaker) {
    switch (speaker) {
    case 3: case 4: case 5: case 7: case 8: case 11: case 12: return true;
    default: return false;
    }
}

// A version-1 setting's controller for an old index (0: none).
long VersionOneTarget(long index) {
    switch (index) {
    case 2: return CGuitarAmpModelShell::kAmp;
    case 3: return CGuitarAmpModelShell::kSpeaker;
    case 4: return CGuitarAmpModelShell::kMicrophoneType;
    case 5: return CGuitarAmpModelShell::kMicrophonePosition;
    case 15: return CGuitarAmpModelShell::kEqModel;
    default: return index >= 7 && index <= 14 ? index : 0;
    }
}

float ToneStackOf(int amp) { return kGuitarAmpModels[amp].values[0]; }

}  // namespace

std::atomic<long> CGuitarAmpModelShell::instances_{0};

CGuitarAmpModelShell::CGuitarAmpModelShell() : CEditorShellBasis("Vultarin", "Vultar", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Amp Modeling");
    ++instances_;
}

CGuitarAmpModelShell::~CGuitarAmpModelShell() {
    ClearDependencies();
    --instances_;
}

CPlugInShell* CGuitarAmpModelShell::Create(int32_t) { return new CGuitarAmpModelShell; }

TConfigurationTable CGuitarAmpModelShell::GetConfigurations() { return kConfigurationSetA; }

int CGuitarAmpModelShell::LinkedSpeaker(int amp) {
    static const int kSpeakerOfAmp[12] = {0, 4, 3, 8, 5, 11, 18, 16, 16, 13, 14, 14};
    return amp >= 1 && amp <= 11 ? kSpeakerOfAmp[amp] : 0;
}

long CGuitarAmpModelShell::InitPlugIn() {
    easy_ = GetHostFlag();
    if (easy_) SetDisplayNames("Rokvana", "Rokvan");
    // The full amp face is wider than the easy view's column.
    if (easy_) SetEditorSize(kEasyEditorWidth, kEasyEditorHeight, kEditorControls);
    else SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    try {
        dsp_.reset(GCheckAlloc(new (std::nothrow) CGuitarAmpModelFX(GetSampleRate(), GetInputChannels(0), this,
                                                                    kMaxBlock)));
        if (easy_) AddEasyControllers();
        else AddControllers();
    } catch (...) {
        // Process and Reset stay inert without a DSP.
        dsp_.reset();
        throw;
    }
    if (easy_) {
        // The easy face has no effects section: tremolo and reverb stay off.
        dsp_->SetParameter(10, 0.0f);
        dsp_->SetParameter(17, 0.0f);
    }
    IndexControllers();
    if (!easy_) {
        auto* sync = new CDEPSwitchGroup(this, kFxSyncMode);
        sync->AddController(static_cast<CCTRLPolySync*>(GetController(kFxSpeed)));
        AddDependency(sync);
    }
    ResetParameters(kMicrophoneType);
    ResetParameters(kMicrophonePosition);
    ResetParameters(0);
    ResetParameters(kSpeaker);
    if (easy_) {
        // The list counts from the first parameter (index 1) as 0.
        static const int32_t kVisible[] = {kGain - 1,     kLow - 1,    kMid - 1,        kHigh - 1,
                                           kPresence - 1, kMaster - 1, kOutputGain - 1, kModel - 1};
        RestrictParameters(kVisible);
    }
    return 0;
}

void CGuitarAmpModelShell::AddEasyControllers() {
    static constexpr TEntry kModels[] = {{"British Clean", "British Clean", 0},
                                         {"British Gain", "British Gain", 1},
                                         {"American Clean", "American Clean", 2},
                                         {"American Gain", "American Gain", 3},
                                         {"British Bright Gain", "British Bright Gain", 4},
                                         {"American Bright Gain", "American Bright Gain", 5}};
    auto knob = [this](const char* name, const char* shortName) {
        auto* c = new CCTRLLinear(name, shortName, "", 0.0f, 10.0f, 100, this, 0, "%f", 0);
        c->SetDefault(5.0f, nullptr);
        return c;
    };
    while (GetControllerCount() < kGain) AddEmptyControllerSlot();
    AddController(knob("Pre Gain", "Gain"));   // 7
    AddController(knob("Low", "Low"));         // 8
    AddController(knob("Mid", "Mid"));         // 9
    AddController(knob("High", "High"));       // 10
    AddController(knob("Presence", "Prsnc"));  // 11
    AddController(knob("Master", "Mstr"));     // 12
    auto* output = new CCTRLLinear("Output Level", "OutLvl", "dB", -60.0f, 15.0f, 150, this, 0, "%f", 0);
    output->SetDefault(0.0f, nullptr);
    AddController(output);  // 13
    auto* model = new CCTRLMenu("Model", "Model", "", long(std::size(kModels)), this, 22, false);
    for (long i = 0; i < long(std::size(kModels)); ++i)
        model->SetEntry(i, kModels[i].text, kModels[i].shortText, kModels[i].value);
    model->SetDefault(1.0f, nullptr);
    model->SetDeferredUpdate(true);
    AddController(model);  // 14
    while (GetControllerCount() < kControllerSlots) AddEmptyControllerSlot();
}

void CGuitarAmpModelShell::AddControllers() {
    auto menu = [this](const char* name, const char* shortName, const TEntry* entries, long count, float value,
                       unsigned long flags) {
        auto* m = new CCTRLMenu(name, shortName, "", count, this, flags, false);
        for (long i = 0; i < count; ++i) m->SetEntry(i, entries[i].text, entries[i].shortText, entries[i].value);
        m->SetDefault(value, nullptr);
        return m;
    };
    auto linear = [this](const char* name, const char* shortName, const char* unit, float lo, float hi, long steps,
                         float value) {
        auto* c = new CCTRLLinear(name, shortName, unit, lo, hi, steps, this, 0, "%f", 0);
        c->SetDefault(value, nullptr);
        return c;
    };
    auto knob = [&](const char* name, const char* shortName) {
        return linear(name, shortName, "", 0.0f, 10.0f, 100, 5.0f);
    };
    auto onOff = [this](const char* name, const char* shortName, float value) {
        auto* c = new CCTRLMenuOnOff(name, shortName, this, 0);
        c->SetDefault(value, nullptr);
        return c;
    };
    auto label = [this](const char* name) { return new CCTRLController(name, this); };
    auto emptyUpTo = [this](long index) {
        while (GetControllerCount() < index) AddEmptyControllerSlot();
    };

    emptyUpTo(6);
    AddController(label("Big fat knobs"));                                                    // 6
    AddController(knob("Gain", "Gain"));                                                      // 7
    AddController(knob("EQ Low", "Low"));                                                     // 8
    AddController(knob("EQ Mid", "Mid"));                                                     // 9
    AddController(knob("EQ High", "High"));                                                   // 10
    AddController(knob("Presence", "Prsnc"));                                                 // 11
    AddController(knob("Master", "Mstr"));                                                    // 12
    AddController(linear("Output Gain", "OutGain", "dB", -60.0f, 15.0f, 150, 0.0f));           // 13
    AddEmptyControllerSlot();                                                                 // 14: easy layout
    AddController(label("Model selectors"));                                                  // 15
    auto* amp = new CCTRLMenu("Amp", "Amp", "", long(std::size(kAmpOrder)), this, 6, true);
    for (long i = 0; i < long(std::size(kAmpOrder)); ++i) {
        const TGuitarAmpModel& model = kGuitarAmpModels[kAmpOrder[i]];
        amp->SetEntry(i, model.name, model.shortName, float(kAmpOrder[i]));
    }
    amp->SetDefault(float(kAmpOrder[0]), nullptr);
    AddController(amp);                                                                       // 16
    AddController(onOff("Link EQ", "Lnk EQ", 1.0f));                                          // 17
    AddController(menu("EQ Model", "EQModel", kEqModels, 4, 0.0f, 0));                         // 18
    AddController(onOff("Link Speaker", "Lnk Spk", 0.0f));                                    // 19
    AddController(menu("Speaker", "Speaker", kSpeakers, long(std::size(kSpeakers)), 18.0f, 0)); // 20
    AddController(menu("Microphone type", "Mic type", kMicrophoneTypes, 3, 0.0f, 6));          // 21
    AddController(menu("Microphone pos", "Mic pos", kMicrophonePositions, 3, 0.0f, 6));        // 22
    emptyUpTo(28);
    AddController(label("Effects"));                                                          // 28
    AddController(onOff("FX Enable", "FX", 0.0f));                                            // 29
    AddController(menu("FX Mode", "FX Mode", kFxModes, 2, 0.0f, 0));                           // 30
    AddController(knob("FX Depth", "FX Depth"));                                              // 31
    AddController(new CCTRLMenuSync("FX Sync Mode", "FX Sync", this, 0));                      // 32
    auto* speed = new CCTRLPolySync("FX Speed", "FX Speed", "Hz", 0.01f, 20.0f, 4, 102, this, 0, "#3.2f", 2, 0.05f,
                                    CCTRLPolySync::kBuiltInEntryCount, nullptr, 1.0f, true, false);
    speed->SetDefault(6.0f, nullptr);
    AddController(speed);                                                                     // 33
    AddController(onOff("Reverb Enable", "Reverb", 0.0f));                                    // 34
    AddController(menu("Reverb Mode", "Reverb Mode", kReverbModes, 3, 2.0f, 0));               // 35
    AddController(knob("Reverb Level", "Rev Level"));                                         // 36
    emptyUpTo(kControllerSlots);
}

long CGuitarAmpModelShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CGuitarAmpModelShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

float CGuitarAmpModelShell::GetPerformance() {
    const bool fx = Value(kFxEnable) != 0.0f, reverb = Value(kReverbEnable) != 0.0f;
    const bool direct = GetController(kSpeaker) ? Value(kSpeaker) == 11.0f : false;
    const bool otherMode = Value(kReverbMode) != 0.0f;
    if (GetOutputChannels(0) == 2)
        return float((fx ? 1 : 0) + (direct ? 2 : 12) + (reverb ? (otherMode ? 11 : 8) : 0));
    return float((fx ? 1 : 0) + (direct ? 2 : 9) + (reverb ? (otherMode ? 10 : 8) : 0));
}

void CGuitarAmpModelShell::Set(long index, float value, long reason) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, reason, nullptr);
}

void CGuitarAmpModelShell::SetOrSend(long index, long dspParameter, float value, long reason) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, reason, nullptr);
    else if (dsp_) dsp_->SetParameter(dspParameter, value);
}

void CGuitarAmpModelShell::ParameterChanged(long index) {
    if (!dsp_) return;
    const float v = Value(index);
    if (index >= kGain && index <= kMaster) {
        dsp_->SetParameter(index - kGain + 1, v);
        return;
    }
    switch (index) {
    case kOutputGain: dsp_->SetParameter(20, v); break;
    case kModel: ApplyPreset(v); break;
    case kAmp: AmpChanged(); break;
    case kLinkEq: linkEq_ = v > 0.0f; break;
    case kEqModel: dsp_->SetParameter(21, v); break;
    case kLinkSpeaker: linkSpeaker_ = v > 0.0f; break;
    case kSpeaker:
        dsp_->SetParameter(7, v);
        UpdateMicrophoneMenus();
        dsp_->SetParameter(76, SpeakerSkipsCompressor(int(v)) ? 0.0f : 1.0f);
        PerformanceChanged(kPerformanceLayout);
        break;
    case kMicrophoneType:
        dsp_->SetParameter(8, v);
        UpdateMicrophoneMenus();
        if (v != 0.0f) rememberedType_ = int(v);
        break;
    case kMicrophonePosition:
        dsp_->SetParameter(9, v);
        if (v != 0.0f) rememberedPosition_ = int(v);
        break;
    case kFxEnable:
        dsp_->SetParameter(10, v);
        PerformanceChanged(kPerformanceLayout);
        break;
    case kFxMode: dsp_->SetParameter(11, v); break;
    case kFxDepth: dsp_->SetParameter(12, v); break;
    case kFxSpeed: SendFxSpeed(); break;
    case kReverbEnable:
    case kReverbMode:
        dsp_->SetParameter(index == kReverbEnable ? 17 : 18, v);
        PerformanceChanged(kPerformanceLayout);
        break;
    case kReverbLevel: dsp_->SetParameter(19, v); break;
    default: break;
    }
}

void CGuitarAmpModelShell::AmpChanged() {
    const float v = Value(kAmp);
    dsp_->SetParameter(0, v);
    const int amp = int(v);
    if (amp < 1 || amp > kGuitarAmpModelCount) return;
    if (linkEq_) Set(kEqModel, ToneStackOf(amp), kReasonCompleting);
    if (linkSpeaker_ && LinkedSpeaker(amp) > 0) Set(kSpeaker, float(LinkedSpeaker(amp)), kReasonCompleting);
}

void CGuitarAmpModelShell::SendFxSpeed() {
    auto* speed = static_cast<CCTRLPolySync*>(GetController(kFxSpeed));
    float value = speed->GetValue();
    const long base = speed->IsSynced() ? speed->GetSyncBase(value) : 0;
    if (base == 1) {
        dsp_->SetParameter(16, value / speed->GetSyncRatio());
    } else if (base == 2) {
        dsp_->SetParameter(15, value);
    } else {
        dsp_->SetParameter(14, value);
    }
}

// Offers the microphone types and positions the speaker has responses for;
// a choice the speaker lacks moves to the remembered one, or the lowest
// offered.
void CGuitarAmpModelShell::UpdateMicrophoneMenus() {
    auto* types = dynamic_cast<CCTRLMenu*>(GetController(kMicrophoneType));
    auto* positions = dynamic_cast<CCTRLMenu*>(GetController(kMicrophonePosition));
    if (!types || !positions) return;
    const CCabinetTable& table = CGuitarAmpModelFX::Table();
    const int speaker = int(Value(kSpeaker));
    auto held = [&](int type, int position) {
        const TCabinetResponse* r = table.Find(speaker, type, position);
        return r && r->microphone == type && r->variant == position;
    };
    int lowestType = -1;
    for (int t = 0; t < CCabinetTable::kMicrophones; ++t) {
        const bool has = table.HasMicrophone(speaker, t);
        types->EnableEntryByValue(float(t), has);
        if (has && lowestType < 0) lowestType = t;
    }
    const int type = int(types->GetValue());
    if (!table.HasMicrophone(speaker, type)) {
        const bool remembered = rememberedType_ >= 0 && held(rememberedType_, rememberedPosition_);
        const int next = remembered ? rememberedType_ : lowestType;
        if (next >= 0) types->SetValue(float(next), kReasonCompleting, nullptr);
        return;
    }
    int lowestPosition = -1;
    for (int p = 0; p < CCabinetTable::kVariants; ++p) {
        const bool has = held(type, p);
        positions->EnableEntryByValue(float(p), has);
        if (has && lowestPosition < 0) lowestPosition = p;
    }
    if (held(type, int(positions->GetValue()))) return;
    const bool remembered = rememberedPosition_ >= 0 && held(rememberedType_, rememberedPosition_);
    const int next = remembered && rememberedType_ == type ? rememberedPosition_ : lowestPosition;
    if (next >= 0) positions->SetValue(float(next), kReasonCompleting, nullptr);
}

long CGuitarAmpModelShell::GetSetting(void* buffer) {
    if (buffer == nullptr) return kSettingSize;
    auto* record = static_cast<unsigned char*>(buffer);
    const long values = CEditorShellBasis::GetSetting(buffer);
    TSettingHeader header = ReadSettingHeader(record);
    header.totalLength = uint32_t(kSettingSize);
    header.version = kVersionWithChunks;
    WriteSettingHeader(record, header);
    TSettingChunkWriter writer(record + values, kSettingSize - values);
    writer.BeginChunk(easy_ ? kChunkEasy : kChunkFull, kChunkHeaderSize);
    return kSettingSize;
}

bool CGuitarAmpModelShell::SetSetting(const void* data, long size, long) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    const bool verbose = GetHostFlag();
    if ((header.version != 1 && header.version != kVersionWithChunks) || header.tag != kSettingTag ||
        header.plugInId != kPlugInId) {
        ReportIncompatibleSetting("ID mismatch", verbose);
        return false;
    }
    // Check everything before changing anything: a damaged record leaves the
    // current setting as it was.
    const long count = header.count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;
    const long valuesEnd = kSettingHeaderSize + 4 * count;
    TSettingChunkReader chunks(record + valuesEnd, size - valuesEnd, false);
    int kind = 2;
    if (chunks.HasChunk(kChunkFull)) {
        kind = 1;
    } else if (chunks.HasChunk(kChunkEasy)) {
        kind = 2;
    } else if (header.version == 1) {
        kind = 0;
    } else if (count - 1 > 15) {
        kind = 1;
    }
    const long end = std::min(count, kControllerSlots);
    if ((verbose || (GetVariant() & 0x7F) != 0) && !StoredFixedValuesMatch(record, end, verbose)) return false;
    for (long i = std::max(count, 1L); i < kControllerSlots; ++i) ResetParameters(i);
    // Old easy-layout settings stored the output level before each preset's
    // own correction.
    float outputCorrection = 0.0f;
    if (kind == 2 && header.version == 1 && count - 1 > 13) {
        static const float kCorrection[6] = {-3.821712f, -5.610767f, -8.270992f, -2.965303f, 0.0f, 0.0f};
        const float preset = SettingSlotValue(record, 14);
        if (preset >= 0.0f && preset < 6.0f) outputCorrection = kCorrection[int(preset)];
    }
    const long stored = std::min(count, 64L);
    for (long k = 1; k < stored; ++k) {
        const long target = header.version == kVersionWithChunks ? k : VersionOneTarget(k);
        if (target <= 0 || target >= kControllerSlots) continue;
        float value = SettingSlotValue(record, k);
        if (target == kOutputGain) value += outputCorrection;
        if (kind == 2) {
            if (target == 14 && !GetController(14)) {
                ApplyPreset(value);
                continue;
            }
            if (target == kAmp || target == kEqModel || target == kSpeaker || target == kMicrophoneType ||
                target == kMicrophonePosition)
                continue;
        }
        CCTRLController* controller = GetController(target);
        if (!controller || (controller->GetStateFlags() & (kCtrlFixed | kCtrlEngineReported)) != 0) continue;
        controller->SetValue(value, kReasonRestore, nullptr);
    }
    Set(kFxSyncMode, 0.0f, kReasonUser);
    CountChange();
    return true;
}

// The easy layout's model presets, set through the full layout's menus
// where they exist and straight to the DSP in the easy layout.
void CGuitarAmpModelShell::ApplyPreset(float preset) {
    struct TPreset {
        int amp;
        float eqModel;  // -1: the amp's own
        int speaker, type, position;
    };
    static const TPreset kPresets[6] = {{1, -1, 4, 2, 1},  {2, -1, 3, 2, 1},  {3, -1, 8, 2, 1},
                                        {4, -1, 5, 1, 1},  {10, 2, 14, 1, 1}, {8, 3, 14, 1, 1}};
    if (!(preset >= 0.0f) || preset >= 6.0f) return;
    const TPreset& p = kPresets[int(preset)];
    SetOrSend(kAmp, 0, float(p.amp), kReasonCompleting);
    SetOrSend(kEqModel, 21, p.eqModel >= 0.0f ? p.eqModel : ToneStackOf(p.amp), kReasonCompleting);
    SetOrSend(kSpeaker, 7, float(p.speaker), kReasonCompleting);
    SetOrSend(kMicrophoneType, 8, float(p.type), kReasonRestore);
    SetOrSend(kMicrophonePosition, 9, float(p.position), kReasonRestore);
}
