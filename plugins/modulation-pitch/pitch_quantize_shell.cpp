#include "plugins/modulation-pitch/pitch_quantize_shell.h"

#include <iterator>
#include <new>

#include "plugin-framework/host.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/root_note_menu.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Shell = CPitchQuantizeShell;

constexpr const char* kUseNames[Shell::kPitchClasses][2] = {
    {"Use C", "UseC"}, {"Use C#", "UseC#"}, {"Use D", "UseD"}, {"Use D#", "UseD#"},
    {"Use E", "UseE"}, {"Use F", "UseF"},   {"Use F#", "UseF#"}, {"Use G", "UseG"},
    {"Use G#", "UseG#"}, {"Use A", "UseA"}, {"Use A#", "UseA#"}, {"Use B", "UseB"}};
constexpr const char* kBypassNames[Shell::kPitchClasses][2] = {
    {"Bypass C", "BypC"}, {"Bypass C#", "BypC#"}, {"Bypass D", "BypD"}, {"Bypass D#", "BypD#"},
    {"Bypass E", "BypE"}, {"Bypass F", "BypF"},   {"Bypass F#", "BypF#"}, {"Bypass G", "BypG"},
    {"Bypass G#", "BypG#"}, {"Bypass A", "BypA"}, {"Bypass A#", "BypA#"}, {"Bypass B", "BypB"}};

// Menu entries of the Scale/Chord Type in their order, with the value each
// stands for.
struct TScaleEntry {
    const char* text;
    long value;
};
constexpr TScaleEntry kScaleEntries[] = {
    {"user scale", 0}, {"chromatic", 1}, {"major scale", 2}, {"major add b7 scale", 40},
    {"natural min scale", 3}, {"harmonic min scale", 38}, {"melodic min scale", 39}, {"maj chord", 4},
    {"6", 5}, {"6/9", 6}, {"7", 7}, {"7sus4", 8}, {"7/b5", 9}, {"7/b9", 10}, {"7/9", 11}, {"7/#9", 12},
    {"7/#11", 13}, {"7/b13", 14}, {"7/13", 15}, {"mj7", 16}, {"mj7/9", 17}, {"mj7/#11", 18}, {"add9", 19},
    {"m", 20}, {"m6", 21}, {"m7", 22}, {"m7/b5", 23}, {"m7/9", 24}, {"m7/11", 25}, {"m/mj7", 26},
    {"m/mj7/9", 27}, {"m add9", 28}, {"dim", 29}, {"dim 7", 30}, {"aug", 31}, {"aug 7", 32}, {"aug j7", 33},
    {"sus2", 34}, {"sus4", 35}, {"drone", 36}, {"single", 37}};

// The scale types of the key for the values that are scales.
struct TScaleType {
    long value;
    int type;
};
constexpr TScaleType kScaleTypes[] = {{1, kScaleChromatic},      {2, kScaleMajor},         {3, kScaleNaturalMinor},
                                      {38, kScaleHarmonicMinor}, {39, kScaleMelodicMinor}, {40, kScaleMajorMinorSeventh}};

// A chord: a triad of a quality (none: only the listed intervals), then up
// to four intervals in order (-1 ends the list).
struct TChordRecipe {
    long value;
    int quality;
    int intervals[4];
};
constexpr int kNoTriad = 0;
constexpr TChordRecipe kChords[] = {
    {4, kQualityMajor, {-1}},        {5, kQualityMajor, {9, -1}},      {6, kQualityMajor, {9, 2, -1}},
    {7, kQualityMajor, {10, -1}},    {8, kQualitySus4, {10, -1}},      {9, kNoTriad, {0, 4, 6, 10}},
    {10, kQualityMajor, {10, 1, -1}}, {11, kQualityMajor, {10, 2, -1}}, {12, kQualityMajor, {10, 3, -1}},
    {13, kQualityMajor, {10, 6, -1}}, {14, kQualityMajor, {10, 8, -1}}, {15, kQualityMajor, {10, 9, -1}},
    {16, kQualityMajor, {11, -1}},    {17, kQualityMajor, {11, 2, -1}}, {18, kQualityMajor, {11, 6, -1}},
    {19, kQualityMajor, {2, -1}},     {20, kQualityMinor, {-1}},        {21, kQualityMinor, {9, -1}},
    {22, kQualityMinor, {10, -1}},    {23, kQualityDiminished, {10, -1}}, {24, kQualityMinor, {10, 2, -1}},
    {25, kQualityMinor, {10, 5, -1}}, {26, kQualityMinor, {11, -1}},    {27, kQualityMinor, {11, 2, -1}},
    {28, kQualityMinor, {2, -1}},     {29, kQualityDiminished, {-1}},   {30, kQualityDiminished, {9, -1}},
    {31, kQualityAugmented, {-1}},    {32, kQualityAugmented, {10, -1}}, {33, kQualityAugmented, {11, -1}},
    {34, kQualitySus2, {-1}},         {35, kQualitySus4, {-1}},         {36, kQualityPower, {-1}},
    {37, kNoTriad, {0, -1}}};

// Semitones above the root of each triad quality (-1 ends a list); unknown
// qualities are major.
struct TTriad {
    int quality;
    int intervals[4];
};
constexpr TTriad kTriads[] = {{kNoTriad, {-1}},           {kQualityMinor, {0, 3, 7, -1}},
                              {kQualityAugmented, {0, 4, 8, -1}}, {kQualityDiminished, {0, 3, 6, -1}},
                              {kQualitySus4, {0, 5, 7, -1}},      {kQualitySus2, {0, 2, 7, -1}},
                              {kQualityPower, {0, 7, -1}}};
constexpr TTriad kMajorTriad = {kQualityMajor, {0, 4, 7, -1}};

const TTriad& TriadOf(int quality) {
    for (const TTriad& triad : kTriads)
        if (triad.quality == quality) return triad;
    return kMajorTriad;
}

constexpr int kSpelling = 2;
constexpr long kRootEntries = CRootNoteMenu::kEntries;

}  // namespace

CPitchQuantizeShell::CPitchQuantizeShell()
    : CEditorShellBasis("Intonara", "Intonar", nullptr, 0), display_(CPitchDisplay::ClockSeconds()) {
    SetPlugInInfo(kPlugInId, 1, "Pitch");
}

CPitchQuantizeShell::~CPitchQuantizeShell() = default;

CPlugInShell* CPitchQuantizeShell::Create(int32_t) { return new CPitchQuantizeShell; }

TConfigurationTable CPitchQuantizeShell::GetConfigurations() { return kConfigurationSetA; }

CCTRLController* CPitchQuantizeShell::GetController(long index) {
    if (index < 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void CPitchQuantizeShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controller->SetIndex(index);
}

// Changes a value without running the note-grid rules again; the DSP takes
// it with the full update before the next block.
void CPitchQuantizeShell::SetQuietly(long index, float value) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, kReasonSilent, nullptr);
}

CCTRLMenu* CPitchQuantizeShell::RootMenu() { return static_cast<CCTRLMenu*>(GetController(kRootNote)); }

// Either only "none" or only the twelve notes can be chosen as the root.
void CPitchQuantizeShell::EnableRootNotes(bool notes) {
    CCTRLMenu* menu = RootMenu();
    menu->EnableEntry(0, !notes);
    for (long n = 1; n < kRootEntries; ++n) menu->EnableEntry(n, notes);
}

void CPitchQuantizeShell::MakeControllers() {
    Put(kDetune, new CCTRLLinear("Detune", "Detune", "ct", -50.0f, 50.0f, 100, this, 0, "%f", 0));
    Put(kReference, new CCTRLLinear("Reference", "Ref", "ct", -50.0f, 50.0f, 100, this, 0, "%f", 0));
    for (int p = 0; p < kPitchClasses; ++p)
        Put(kUseC + p, new CCTRLMenuToggle(kUseNames[p][0], kUseNames[p][1], this, "off", "use", 0));
    for (int p = 0; p < kPitchClasses; ++p)
        Put(kBypassC + p, new CCTRLMenuToggle(kBypassNames[p][0], kBypassNames[p][1], this, "correct", "bypass", 0));
    auto* root = new CRootNoteMenu(this);
    Put(kRootNote, root);
    EnableRootNotes(false);
    const long types = static_cast<long>(std::size(kScaleEntries));
    auto* type = new CCTRLMenu("Scale/Chord Type", "Scale/Chord", "", types, this, 6, false);
    for (long e = 0; e < types; ++e) type->SetEntry(e, kScaleEntries[e].text, static_cast<float>(kScaleEntries[e].value));
    Put(kScaleType, type);
    root->WatchScaleType(type);
    Put(kResponse, new CCTRLPoly("Response", "Rspons", "ms", 0.0f, 999.0f, 2, 100, this, 0, "#3.2f", 3, 0.028f));
    Put(kPitchRange, new CCTRLMenuToggle("Pitch Range", "Range", this, "normal", "low", 0));
    Put(kBypassAll, new CCTRLMenuOnOff("Bypass all", "bypall", this, 0));
    Put(kGlobalTuning, new CCTRLMenuOnOff("Use Global Tuning", "GlobTune", this, 0));
    Put(kDisplayPitch, new CCTRLMenuToggle("Display Pitch", "Display", this, "show input", "show output", 0));
}

long CPitchQuantizeShell::InitPlugIn() {
    easy_ = GetHostFlag();
    if (easy_) SetDisplayNames("Kantile", "Kantile");
    SetEditorSize(570, 269, 51);
    const long channels = GetInputChannels(0);
    if (channels != GetOutputChannels(0)) return -1002;
    const float rate = GetEngineSampleRate();
    dsp_.reset(GCheckAlloc(new (std::nothrow) CPitchQuantizeDSP(rate, channels, this, GetMaxBlockSize())));
    chord_.reset(GCheckAlloc(new (std::nothrow) CChord(kChordWrap)));
    key_.reset(GCheckAlloc(new (std::nothrow) CKey(0, kSpelling, kScaleMajor)));
    MakeControllers();
    std::array<double, kControllerCount> defaults{};
    defaults[kGlobalTuning] = 1.0;
    for (int p = 0; p < kPitchClasses; ++p) defaults[kUseC + p] = 1.0;
    defaults[kScaleType] = kChromatic;
    defaults[kResponse] = 118.0;
    SetDefaults(kControllerCount, defaults.data());
    ResetParameters(0);
    rememberedRoot_ = Value(kRootNote);
    for (int p = 0; p < kPitchClasses; ++p) userScale_[p] = Value(kUseC + p);
    initialising_ = false;
    if (easy_) LayOutEasyRows();
    // The output follows the input by the DSP's lead; the host compensates it.
    SetLatency(dsp_->GetLatency());
    return 0;
}

void CPitchQuantizeShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!dsp_) return;
    for (long i = 1; i < kControllerCount; ++i)
        if (GetController(i)) dsp_->SetParameter(static_cast<unsigned long>(i), Value(i));
}

void CPitchQuantizeShell::ForgetRoot() {
    rememberedRoot_ = Value(kRootNote);
    EnableRootNotes(false);
    SetQuietly(kRootNote, 0.0f);
}

// With Use Global Tuning on, the Reference follows the host's tuning as a
// host-side change, so that the DSP and the editor both learn of it. Asked
// on the main thread while the editor is shown, never while a setting
// loads, so that a loaded Reference stays as it was stored.
void CPitchQuantizeShell::FollowHostTuning() {
    CHost* host = GetHost();
    CCTRLController* reference = GetController(kReference);
    if (!host || !reference || Value(kGlobalTuning) <= 0.0f) return;
    const float cents = static_cast<float>(host->GetTuningOffset());
    if (cents != reference->GetValue()) reference->SetValue(cents, kReasonUser, nullptr);
}

void CPitchQuantizeShell::ParameterChanged(long index) {
    if (initialising_ || index < kUseC || index > kScaleType) return;
    long root = static_cast<long>(Value(kRootNote));
    long type = static_cast<long>(Value(kScaleType));
    if (index < kRootNote) {
        for (int p = 0; p < kPitchClasses; ++p) userScale_[p] = Value(kUseC + p);
        SetQuietly(kScaleType, kUserScale);
        if (root > 0) ForgetRoot();
        return;
    }
    if (index == kRootNote) {
        if (root > 0) {
            // A host may have set the root while only "none" was open; the
            // notes open with the scale the root now carries.
            EnableRootNotes(true);
            if (type <= kChromatic) {
                SetQuietly(kScaleType, kMajorScale);
                type = kMajorScale;
            }
        }
    } else if (type > kChromatic) {
        // The remembered root goes in while every entry is open: a
        // remembered "none" stays "none" (and builds on C).
        if (root == 0) {
            for (long n = 1; n < kRootEntries; ++n) RootMenu()->EnableEntry(n, true);
            SetQuietly(kRootNote, rememberedRoot_);
            root = static_cast<long>(Value(kRootNote));
        }
        EnableRootNotes(true);
    } else {
        if (type == kUserScale)
            for (int p = 0; p < kPitchClasses; ++p) SetQuietly(kUseC + p, userScale_[p]);
        if (root > 0) {
            ForgetRoot();
            root = 0;
        }
    }
    if (root == 0 && type == kUserScale) return;
    WriteGrid(type, root);
}

void CPitchQuantizeShell::WriteGrid(long type, long root) {
    const int rootClass = static_cast<int>(root > 1 ? root - 1 : 0);
    const std::array<bool, kPitchClasses> allowed = AllowedPitchClasses(type, rootClass);
    for (int p = 0; p < kPitchClasses; ++p) SetQuietly(kUseC + p, allowed[p] ? 1.0f : 0.0f);
}

std::array<bool, CPitchQuantizeShell::kPitchClasses> CPitchQuantizeShell::AllowedPitchClasses(long type, int root) {
    std::array<bool, kPitchClasses> allowed{};
    if (!chord_ || !key_) return allowed;
    chord_->Clear();
    chord_->SetRoot(CNote(root, kSpelling));
    key_->Set(root, kSpelling, kScaleMajor);
    CMySet<int> classes;
    if (type >= 4 && type <= 37) {
        for (const TChordRecipe& recipe : kChords) {
            if (recipe.value != type) continue;
            for (int interval : TriadOf(recipe.quality).intervals) {
                if (interval < 0) break;
                if (!chord_->HasInterval(interval)) chord_->AddInterval(interval);
            }
            for (int interval : recipe.intervals) {
                if (interval < 0) break;
                chord_->AddInterval(interval);
            }
        }
        classes = chord_->GetPitchClasses();
    } else {
        for (const TScaleType& scale : kScaleTypes)
            if (scale.value == type) key_->SetType(scale.type);
        classes = key_->GetScalePitchClasses();
    }
    for (int p = 0; p < kPitchClasses; ++p) allowed[p] = classes.Contains(p);
    return allowed;
}

long CPitchQuantizeShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CPitchQuantizeShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
    // The engine may reset from any thread: the editor darkens its keys at
    // its next refresh, on the main thread.
    keyLightsOut_.store(true, std::memory_order_relaxed);
}

CDataExchange* CPitchQuantizeShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
