#include "plugins/distortion-amp/bass_amp_shell.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dsp/cabinet_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/distortion-amp/bass_amp_model_fx.h"

namespace {

constexpr unsigned long kMenuFlags = 22;
constexpr unsigned long kSpeakerMenuFlags = 16;
constexpr uint32_t kSpeakerMenuAddedFlags = 6;
constexpr uint32_t kLinkMark = 0x10;
constexpr unsigned long kPerformanceModel = 8;
constexpr float kLevelOff = -60.0f;
constexpr float kSilenceDb = -1000.0f;
constexpr uint32_t kChunkPlain = MakeFourCharCode('C', 'X', '7', 'x');
constexpr uint32_t kChunkHost = MakeFourCharCode('C', 'R', '2', 'x');

// Controllers 4 and 19: the DSP's pre-amp models under names of the kind
// of amplifier each one models.
struct TEntry {
    const char* text;
    float value;
};
constexpr TEntry kPreAmpModels[] = {{"Plain", 0},           {"DI Box", 6},          {"Tube Head Ch 1", 1},
                                    {"Tube Head Ch 2", 2},  {"Classic Head Ch 1", 3}, {"Classic Head Ch 2", 4},
                                    {"Modern Head", 5},     {"Hybrid Head", 7},     {"Solid State Head", 8}};
constexpr TEntry kModels[] = {{"American Basic", 0},     {"American Deep", 1},       {"American Scoop", 2},
                              {"American Bright", 3},    {"New American Basic", 4},  {"New American Bright", 5},
                              {"Top Class DI Warm", 6},  {"Top Class DI Deep", 7},   {"Top Class DI Mid", 8}};
constexpr TEntry kCompressorModels[] = {{"Plain", 0}, {"Optical", 1}, {"FET", 3}, {"Vari-Mu", 2}};
constexpr TEntry kEqModels[] = {{"Passive Vintage", 2}, {"Passive Classic", 0}, {"Passive Bright", 1},
                                {"Active Four Band", 4}, {"Active Graphic", 5}, {"Solid State", 3}};
constexpr TEntry kMidFrequencies[] = {{"1 (200Hz)", 0}, {"2 (400Hz)", 1}, {"3 (800Hz)", 2}, {"4 (1600Hz)", 3},
                                      {"5 (3000Hz)", 4}};
constexpr TEntry kMicrophones[] = {{"condenser", 2}, {"dynamic", 1}, {"undefined", 0}};

// The long and short names of one pre-amp's controllers.
struct TPreAmpNames {
    const char* group;
    const char* model[2];
    const char* tone[2];
    const char* switches[4][2];
    const char* tweak[2];
};
constexpr TPreAmpNames kPreAmpANames = {
    "PreAmp A", {"PreAmpA Model", "PreA Mdl"}, {"PreAmpA Tone Select", "PreA Tone"},
    {{"PreAmpA Bright", "PreA Bright"}, {"PreAmpA HF Damp", "PreA HF Damp"}, {"PreAmpA Xtra Low", "PreA Low"},
     {"PreAmpA Xtra Hi", "PreA Hi"}},
    {"PreAmpA Tweak", "PreA Tweak"}};
constexpr TPreAmpNames kPreAmpBNames = {
    "PreAmp B", {"PreAmpB Model", "PreB Mdl"}, {"PreAmpB Tone Select", "PreB Tone"},
    {{"PreAmpB Bright", "PreB Bright"}, {"PreAmpB HF Damp", "PreB HF Damp"}, {"PreAmpB Xtra Low", "PreB Low"},
     {"PreAmpB Xtra Hi", "PreB Hi"}},
    {"PreAmpB Tweak", "PreB Tweak"}};

// What the "Model" menu sets; -1 leaves a controller as it is.
struct TPreset {
    float preAmp, tone, bright, hfDamp, extraLow, extraHigh, eqModel, speaker, microphone;
};
constexpr TPreset kPresets[9] = {
    {3, -1, 0, -1, 0, 0, 0, 1, 1},  {3, -1, 0, -1, 1, 0, 0, 1, 1},  {3, -1, 0, -1, 1, 1, 0, 1, 1},
    {3, -1, 1, -1, 1, 1, 0, 1, 1},  {1, -1, 0, -1, 1, -1, 2, 3, 1}, {1, -1, 1, -1, 1, -1, 2, 3, 1},
    {6, 1, -1, 0, -1, -1, 3, 6, 0}, {6, 2, -1, 0, -1, -1, 3, 6, 0}, {6, 4, -1, 0, -1, -1, 3, 6, 0},
};

// Parameters shown to the host, counted from 0.
constexpr int32_t kVisible[] = {1, 4, 66, 76, 78, 87, 129};

}  // namespace

std::atomic<long> CBassAmpModelShell::instances_{0};

CBassAmpModelShell::CBassAmpModelShell() : CEditorShellBasis("Grumbal", "Grumbal", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Amp Modeling");
    ++instances_;
}

CBassAmpModelShell::~CBassAmpModelShell() {
    ClearDependencies();
    --instances_;
}

CPlugInShell* CBassAmpModelShell::Create(int32_t) { return new CBassAmpModelShell; }

TConfigurationTable CBassAmpModelShell::GetConfigurations() { return kConfigurationSetA; }

long CBassAmpModelShell::DspIndex(long controller) {
    if (controller >= 4 && controller <= 10) return controller - 3;
    if (controller == 12) return 8;
    if (controller >= 19 && controller <= 25) return controller - 10;
    if (controller == 27) return 16;
    if (controller == 36) return 19;
    if (controller >= 39 && controller <= 42) return controller - 19;
    if (controller >= 65 && controller <= 90) return controller - 35;
    switch (controller) {
    case 102: return 56;
    case 110: return 57;
    case 111: return 58;
    case 127: return 63;
    case 129: return 65;
    case 130: return 66;
    default: return 0;
    }
}

long CBassAmpModelShell::InitPlugIn() {
    SetEditorSize(290, 350, kEditorControls);
    try {
        dsp_ = std::make_unique<CBassAmpModelFX>(GetSampleRate(), GetInputChannels(0), kMaxBlock, this, false);
        AddControllers();
    } catch (...) {
        // Process and Reset stay inert without a DSP.
        dsp_.reset();
        throw;
    }
    IndexControllers();
    ResetParameters(0);
    Set(kPreAmpBDirect, kLevelOff, kReasonUser);
    RestrictParameters(kVisible);
    return 0;
}

void CBassAmpModelShell::AddControllers() {
    auto menu = [this](const char* name, const char* shortName, const TEntry* entries, long count, float value,
                       bool deferred) {
        auto* m = new CCTRLMenu(name, shortName, "", count, this, kMenuFlags, false);
        for (long i = 0; i < count; ++i) m->SetEntry(i, entries[i].text, entries[i].value);
        m->SetDefault(value, nullptr);
        m->SetDeferredUpdate(deferred);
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
    auto preAmp = [&](const TPreAmpNames& n, float model) {
        AddController(label(n.group));
        AddController(menu(n.model[0], n.model[1], kPreAmpModels, 9, model, true));
        AddController(knob("Pre Gain", "Gain"));
        AddController(linear(n.tone[0], n.tone[1], "", 0.0f, 6.0f, 6, 0.0f));
        for (const auto& name : n.switches) AddController(onOff(name[0], name[1], 0.0f));
        AddEmptyControllerSlot();
        AddController(linear(n.tweak[0], n.tweak[1], "", 0.0f, 10.0f, 100, 0.0f));
    };
    auto emptyUpTo = [this](long index) {
        while (GetControllerCount() < index) AddEmptyControllerSlot();
    };

    AddController(label("Macro Model"));                                                      // 1
    AddController(menu("Model", "Model", kModels, 9, 0.0f, false));                            // 2
    preAmp(kPreAmpANames, 5.0f);                                                              // 3..12
    emptyUpTo(18);
    preAmp(kPreAmpBNames, 6.0f);                                                              // 18..27
    emptyUpTo(33);
    AddController(label("PreAmp Mix"));                                                       // 33
    emptyUpTo(36);
    AddController(linear("PreAmp A/B Balance", "A/B Bal", "", 0.0f, 10.0f, 100, 0.0f));        // 36
    AddController(label("Compressor"));                                                       // 37
    CCTRLController* compLink = onOff("Link PreAmpA > Comp", "Comp Link", 0.0f);
    compLink->AddStateFlags(kLinkMark);
    AddController(compLink);                                                                  // 38
    AddController(onOff("Compressor Off/On", "Comp Off/On", 1.0f));                            // 39
    AddController(menu("Compressor Model", "Comp Model", kCompressorModels, 4, 0.0f, true));   // 40
    AddController(linear("Ratio", "Ratio", "", 0.0f, 10.0f, 100, 0.0f));                       // 41
    AddController(linear("Threshold", "Threshold", "dB", -80.0f, 80.0f, 160, -50.0f));         // 42
    emptyUpTo(63);
    AddController(label("Equalizer"));                                                        // 63
    AddController(onOff("Link PreAmpA > EQ", "EQ Link", 0.0f));                                // 64
    AddController(onOff("EQ Off/On", "EQ Off/On", 1.0f));                                      // 65
    AddController(menu("EQ Model", "EQ Model", kEqModels, 6, 1.0f, true));                     // 66
    AddController(knob("Bass", "Bass"));                                                      // 67
    emptyUpTo(73);
    AddController(knob("Low Mid", "Low Mid"));                                                // 73
    AddController(knob("Low Mid Freq", "Low Mid Freq"));                                      // 74
    emptyUpTo(77);
    AddController(knob("Mid", "Mid"));                                                        // 77
    AddController(knob("Mid Freq", "Mid Freq"));                                              // 78
    AddController(menu("Mid Freq", "Mid Freq", kMidFrequencies, 5, 2.0f, false));              // 79
    emptyUpTo(81);
    AddController(knob("High Mid", "High Mid"));                                              // 81
    AddController(knob("High Mid Freq", "High Mid Freq"));                                    // 82
    emptyUpTo(88);
    AddController(knob("Treble", "Treble"));                                                  // 88
    emptyUpTo(99);
    AddController(label("Power Amp"));                                                        // 99
    emptyUpTo(102);
    AddController(knob("Master", "Master"));                                                  // 102
    emptyUpTo(108);
    AddController(label("Speakers and Microphones"));                                         // 108
    AddController(onOff("Link PreAmpA > Speaker", "Speaker Link", 0.0f));                      // 109
    auto* speaker = new CCTRLMenu("Speaker", "Speaker", "", 6, this, kSpeakerMenuFlags, true);
    const CCabinetTable& table = CBassAmpModelFX::Table();
    for (long i = 1; i <= 6; ++i) speaker->SetEntry(i - 1, table.SpeakerName(int(i)), float(i));
    speaker->AddStateFlags(kSpeakerMenuAddedFlags);
    speaker->SetDefault(1.0f, nullptr);
    AddController(speaker);                                                                   // 110
    AddController(menu("Microphone type", "Mic type", kMicrophones, 3, 0.0f, false));          // 111
    emptyUpTo(126);
    AddController(label("Output Mix"));                                                       // 126
    CCTRLController* micLevel = linear("Mic Level", "MicLvl", "dB", -60.0f, 10.0f, 140, 0.0f);
    micLevel->SetSpecial(kLevelOff, "Off");
    AddController(micLevel);                                                                  // 127
    AddEmptyControllerSlot();
    CCTRLController* direct = linear("PreAmp B Direct", "PreBLvl", "dB", -60.0f, 10.0f, 140, 0.0f);
    direct->SetSpecial(kLevelOff, "Off");
    AddController(direct);                                                                    // 129
    AddController(linear("Output Level", "OutLvl", "dB", -60.0f, 15.0f, 150, 0.0f));           // 130
}

long CBassAmpModelShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CBassAmpModelShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

float CBassAmpModelShell::GetPerformance() {
    const float m = Value(kModel);
    const bool mono = GetInputChannels(0) == 1;
    if (m <= 3.0f) return mono ? 8.0f : 12.0f;
    if (m <= 5.0f) return mono ? 10.0f : 14.0f;
    return 2.0f;
}

void CBassAmpModelShell::Set(long index, float value, long reason) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, reason, nullptr);
}

void CBassAmpModelShell::ParameterChanged(long index) {
    if (!dsp_) return;
    if (index == kModel) {
        ApplyModelPreset(Value(kModel));
        PerformanceChanged(kPerformanceModel);
        return;
    }
    if (index == kSpeaker || index == kMicrophone) UpdateMicrophoneMenu();
    const long target = DspIndex(index);
    if (target == 0) return;
    float value = Value(index);
    if ((index == kMicLevel || index == kPreAmpBDirect) && value == kLevelOff) value = kSilenceDb;
    dsp_->SetParameter(target, value);
}

void CBassAmpModelShell::ApplyModelPreset(float model) {
    Set(kABBalance, 0.0f, kReasonUser);
    Set(kCompressorOn, 0.0f, kReasonUser);
    Set(kEqOn, 1.0f, kReasonUser);
    Set(kMaster, 5.0f, kReasonUser);
    Set(kMicLevel, 0.0f, kReasonUser);
    Set(kPreAmpBDirect, kLevelOff, kReasonUser);
    const int m = static_cast<int>(model);
    if (!(model >= 0.0f) || m > 8) return;
    const TPreset& p = kPresets[m];
    const std::pair<long, float> settings[] = {
        {kPreAmpAModel, p.preAmp}, {kToneSelect, p.tone},  {kBright, p.bright},   {kHFDamp, p.hfDamp},
        {kExtraLow, p.extraLow},   {kExtraHigh, p.extraHigh}, {kEqModel, p.eqModel}, {kSpeaker, p.speaker},
        {kMicrophone, p.microphone}};
    for (const auto& [index, value] : settings)
        if (value >= 0.0f) Set(index, value, kReasonUser);
}

void CBassAmpModelShell::UpdateMicrophoneMenu() {
    auto* microphone = dynamic_cast<CCTRLMenu*>(GetController(kMicrophone));
    if (!microphone) return;
    const CCabinetTable& table = CBassAmpModelFX::Table();
    const int speaker = static_cast<int>(Value(kSpeaker));
    int lowest = -1;
    for (int j = 0; j < CCabinetTable::kMicrophones; ++j) {
        const bool held = table.HasMicrophone(speaker, j);
        microphone->EnableEntryByValue(float(j), held);
        if (held && lowest < 0) lowest = j;
    }
    const int current = static_cast<int>(microphone->GetValue());
    if (!table.HasMicrophone(speaker, current) && lowest >= 0)
        microphone->SetValue(float(lowest), kReasonCompleting, nullptr);
}

long CBassAmpModelShell::GetSetting(void* buffer) {
    if (buffer == nullptr) return kSettingSize;
    auto* record = static_cast<unsigned char*>(buffer);
    const long values = CEditorShellBasis::GetSetting(buffer);
    TSettingHeader header = ReadSettingHeader(record);
    header.totalLength = uint32_t(kSettingSize);
    WriteSettingHeader(record, header);
    TSettingChunkWriter writer(record + values, kSettingSize - values);
    writer.BeginChunk(GetHostFlag() ? kChunkHost : kChunkPlain, kChunkHeaderSize);
    return kSettingSize;
}

bool CBassAmpModelShell::SetSetting(const void* data, long size, long) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    const bool verbose = GetHostFlag();
    if (header.version != kSettingVersion || header.tag != kSettingTag || header.plugInId != kPlugInId) {
        ReportIncompatibleSetting("ID mismatch", verbose);
        return false;
    }
    // Check everything before changing anything: a damaged record leaves the
    // current setting as it was.
    const long count = header.count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;
    const long valuesEnd = kSettingHeaderSize + 4 * count;
    if (!SettingChunksAreSound(record + valuesEnd, size - valuesEnd)) return false;
    const long end = std::min(count, kControllerSlots);
    if ((verbose || (GetVariant() & 0x7F) != 0) && !StoredFixedValuesMatch(record, end, verbose)) return false;
    // A setting sets, or resets when it is shorter, only what it may set: a
    // fixed or engine-reported controller keeps its value either way.
    auto settable = [this](long i) {
        CCTRLController* controller = GetController(i);
        return controller && (controller->GetStateFlags() & (kCtrlFixed | kCtrlEngineReported)) == 0;
    };
    for (long i = std::max(count, 1L); i < kControllerSlots; ++i)
        if (settable(i)) ResetParameters(i);
    for (long i = 1; i < end; ++i)
        if (settable(i)) GetController(i)->SetValue(SettingSlotValue(record, i), kReasonRestore, nullptr);
    CountChange();
    return true;
}
