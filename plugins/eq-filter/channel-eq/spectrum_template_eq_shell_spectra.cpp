// How spectra reach Kopira from outside the audio: the context menus (clear,
// copy, paste, load from a setting file, analyse an audio file), dropped
// files, the clipboard shared by all instances, and the idle step that
// advances a file analysis. The idle thread never touches a controller:
// it raises requests that the main thread's pulse applies.

#include <memory>
#include <mutex>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"

namespace {

constexpr long kPublishedSettingId = 5;
constexpr long kPublishPartner = 1;
constexpr int32_t kChooseAudioFile = 3;
constexpr int32_t kChooseSettingFile = 0x1000;

// One clipboard for every instance in the process; it lives while any
// instance does. Instances are made and copied from on the main thread,
// the flag is sampled from the idle thread: all of it under one mutex.
struct TClassState {
    std::mutex mutex;
    long instances = 0;
    std::unique_ptr<CSpectrumSnapshot> clipboard;
    bool holdsSpectrum = false;
};

TClassState& ClassState() {
    static TClassState state;
    return state;
}

bool ClipboardFlag() {
    TClassState& s = ClassState();
    std::lock_guard lock(s.mutex);
    return s.holdsSpectrum;
}

// The path of a file: URL ("file:///a%20b.wav" or "file://localhost/..."),
// or empty for any other kind of URL.
std::filesystem::path PathOfFileURL(const std::string& url) {
    constexpr std::string_view kScheme = "file://";
    if (url.compare(0, kScheme.size(), kScheme) != 0) return {};
    std::string rest = url.substr(kScheme.size());
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
            const char c = static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2]));
            if (c == '\0') return {};
            path += c;
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace

bool CSpectrumTemplateEQShell::ClipboardHoldsSpectrum() { return ClipboardFlag(); }

long CSpectrumTemplateEQShell::InstanceCount() {
    TClassState& s = ClassState();
    std::lock_guard lock(s.mutex);
    return s.instances;
}

void CSpectrumTemplateEQShell::CountInstance(bool add) {
    TClassState& s = ClassState();
    std::lock_guard lock(s.mutex);
    if (add) {
        ++s.instances;
        return;
    }
    if (--s.instances > 0) return;
    s.instances = 0;
    s.holdsSpectrum = false;
    s.clipboard.reset();
}

// ---- Context menus ----

void CSpectrumTemplateEQShell::ContextCommand(long which, long command) {
    const long viewValue = which == 0 ? kViewTemplate : kViewCurrent;
    switch (command) {
        case kClear:
            dsp_->ClearSpectrum(which);
            dsp_->Update();
            break;
        case kCopy: CopyToClipboard(which); break;
        case kPaste: PasteFromClipboard(which); break;
        case kLoadSetting:
            if (LoadSpectrumFromSettingFile(which)) SetValue(kView, static_cast<float>(viewValue), kReasonUser);
            break;
        case kAnalyseFile: LoadAudioFile(which, viewValue); break;
        default: break;
    }
}

void CSpectrumTemplateEQShell::CopyToClipboard(long which) {
    std::unique_ptr<CSpectrumSnapshot> copy(dsp_->CopySpectrum(which, true));
    if (!copy) return;
    TClassState& s = ClassState();
    std::lock_guard lock(s.mutex);
    s.clipboard = std::move(copy);
    s.holdsSpectrum = true;
}

void CSpectrumTemplateEQShell::PasteFromClipboard(long which) {
    {
        TClassState& s = ClassState();
        std::lock_guard lock(s.mutex);
        if (!s.holdsSpectrum || !s.clipboard) return;
        const CSpectrumSnapshot& c = *s.clipboard;
        dsp_->SetSpectrum(which, c.Channels(), c.Points(), c.Frequencies(), c.LevelArrays());
    }
    dsp_->Update();
}

void CSpectrumTemplateEQShell::EnablePasteEntries(bool enabled) {
    for (long index : {kTemplateMenu, kCurrentMenu})
        if (CCTRLMenu* menu = Menu(index)) menu->EnableEntryByValue(static_cast<float>(kPaste), enabled);
}

// While a file is analysed nothing else may start learning or replace the
// spectra. Paste comes back only with something to paste.
void CSpectrumTemplateEQShell::SetBusy(bool busy) {
    busy_ = busy;
    CCTRLMenu* action = Menu(kAction);
    CCTRLMenu* menus[2] = {Menu(kTemplateMenu), Menu(kCurrentMenu)};
    if (action && menus[0] && menus[1]) {
        action->EnableEntryByValue(1.0f, !busy);
        action->EnableEntryByValue(2.0f, !busy);
        const bool paste = !busy && ClipboardFlag();
        for (CCTRLMenu* menu : menus)
            for (long value = kClear; value <= kAnalyseFile; ++value)
                menu->EnableEntryByValue(static_cast<float>(value), value == kPaste ? paste : !busy);
    }
    EnableBusyControls(!busy);
}

// ---- Files ----

bool CSpectrumTemplateEQShell::LoadAudioFile(long which, long viewValue) {
    std::filesystem::path file;
    if (!GetHost() || GetHost()->RunFileDialog(0, 0, "Load audio file", kChooseAudioFile, 0, &file) <= 0 ||
        file.empty())
        return false;
    return StartAnalysis(which, viewValue, file);
}

bool CSpectrumTemplateEQShell::StartAnalysis(long which, long viewValue, const std::filesystem::path& file) {
    if (!dsp_ || !dsp_->StartFileAnalysis(which, file.string())) return false;
    analysisPending_ = true;
    ShowAnalyzing(which, viewValue, file.filename().string());
    return true;
}

void CSpectrumTemplateEQShell::ShowAnalyzing(long which, long viewValue, const std::string& name) {
    SetValue(kView, static_cast<float>(viewValue), kReasonUser);
    statusText_ = "Analyzing '" + name + "' ...";
    ShowStatus(which);
}

bool CSpectrumTemplateEQShell::LoadSpectrumFromSettingFile(long which) {
    std::filesystem::path file;
    if (!GetHost() ||
        GetHost()->RunFileDialog(0, 0, "Load spectrum from setting file", kChooseSettingFile, 0, &file) <= 0 ||
        file.empty())
        return false;
    if (!ReadSpectrumSettingFile(file, which)) return false;
    PublishSetting();
    return true;
}

long CSpectrumTemplateEQShell::Drop(long controlId, const std::string& urlList) {
    if (!IsDropTarget(controlId)) return 0;
    const std::string first = urlList.substr(0, urlList.find_first_of("\r\n"));
    const std::filesystem::path file = PathOfFileURL(first);
    if (file.empty()) return 1;
    const bool current = controlId == kLastDropControl;
    StartAnalysis(current ? 1 : 0, current ? kViewCurrent : kViewTemplate, file);
    return 1;
}

void CSpectrumTemplateEQShell::PublishSetting() {
    const long size = GetSettingEx(nullptr, true, true);
    if (size <= 0) return;
    SetExchangeData(kPublishedSettingId, settingCache_.data(), size, 0, kPublishPartner, false);
}

// ---- Idle ----

void CSpectrumTemplateEQShell::Idle() {
    if (!dsp_) return;
    if (ClipboardFlag() != clipboardSeen_.load()) clipboardRequest_ = true;
    if (analysisPending_.exchange(false)) busyRequest_ = true;
    dsp_->Idle();
    if (!IsQuiet() && dsp_->TakeFileFinished()) {
        idleRequest_ = true;
        publishRequest_ = true;
    }
    if (dsp_->TakeNewMatch()) newMatchRequest_ = true;
}

void CSpectrumTemplateEQShell::ApplyIdleResults() {
    if (!dsp_) return;
    if (clipboardRequest_.exchange(false)) {
        const bool holds = ClipboardFlag();
        clipboardSeen_ = holds;
        EnablePasteEntries(holds && !busy_);
    }
    if (busyRequest_.exchange(false)) SetBusy(true);
    if (idleRequest_.exchange(false)) {
        SetBusy(false);
        HideStatus();
    }
    if (publishRequest_.exchange(false)) PublishSetting();
    if (newMatchRequest_.exchange(false)) {
        SetParameter(kApplyAmount, 100.0f);
        SetParameter(kView, static_cast<float>(kViewFilter));
        SetParameter(kView, static_cast<float>(kViewAutomatic));
    }
}
