#include "app/burn/burn_setup.h"

#include <algorithm>
#include <cmath>

#include "app/burn/burn_host.h"
#include "app/burn/burn_strings.h"
#include "platform/discrecording/disc_layout.h"

using platform::discrecording::CompletionAction;
using platform::discrecording::FormatMsf;
using platform::discrecording::kSpeedCD1x;
using platform::discrecording::MediaState;
using platform::discrecording::MediaType;
using platform::discrecording::RecorderStatus;

namespace {

struct Remembered {
    int32_t neededBlocks = 0;
    bool testBurn = false;
    bool underrunProtection = true;
    bool writeAsSession = false;
};
Remembered& remembered() {
    static Remembered value;
    return value;
}

std::string speedTitle(float speed) { return std::to_string(std::lrintf(speed / kSpeedCD1x)) + "x"; }

std::string supported(bool flag) { return SvBurn_Str(flag ? "Supported" : "Not Supported"); }

}  // namespace

bool SvBurnOS_IsAfter1042() { return true; }

bool SvBurnSetupFormatter_IsPartialStringValid(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Device picker ----

SvBurnDevicePicker::SvBurnDevicePicker(SvBurnSetupPanel* delegate) : m_delegate(delegate) {}

SvBurnDevicePicker::~SvBurnDevicePicker() {
    if (m_currDevice) m_currDevice->releaseMediaReservation();
}

void SvBurnDevicePicker::setDelegate(SvBurnSetupPanel* delegate) {
    m_delegate = delegate;
    if (m_delegate && m_currDevice) m_delegate->devicePicker_deviceSelectionChanged(m_currDevice);
}

void SvBurnDevicePicker::deviceAppeared(const RecorderPtr& recorder) {
    if (!recorder || std::find(m_devices.begin(), m_devices.end(), recorder) != m_devices.end()) return;
    m_devices.push_back(recorder);
    updateDevicesDisplay();
}

void SvBurnDevicePicker::deviceDisappeared(const RecorderPtr& recorder) {
    const auto found = std::find(m_devices.begin(), m_devices.end(), recorder);
    if (found == m_devices.end()) return;
    m_devices.erase(found);
    updateDevicesDisplay();
}

void SvBurnDevicePicker::syncWithAttached(const std::vector<RecorderPtr>& attached) {
    const std::vector<RecorderPtr> known = m_devices;
    for (const RecorderPtr& recorder : known)
        if (std::find(attached.begin(), attached.end(), recorder) == attached.end()) deviceDisappeared(recorder);
    for (const RecorderPtr& recorder : attached) deviceAppeared(recorder);
}

void SvBurnDevicePicker::deviceStatusChanged() {
    if (m_delegate && m_currDevice) m_delegate->devicePicker_deviceStatusChanged(m_currDevice->status());
}

void SvBurnDevicePicker::deviceSelected(int index) {
    if (index >= 0 && index < static_cast<int>(m_popupTitles.size())) m_popupSelectedIndex = index;
    updateCurrentDevice();
}

void SvBurnDevicePicker::updateDevicesDisplay() {
    if (m_devices.size() == 1) {
        m_popupIsVisible = false;
        m_deviceNameText = m_devices.front()->displayName();
    } else if (m_devices.size() > 1) {
        m_popupIsVisible = true;
        m_popupTitles.clear();
        int duplicates = 0;
        for (const RecorderPtr& recorder : m_devices) {
            std::string title = recorder->displayName();
            if (std::find(m_popupTitles.begin(), m_popupTitles.end(), title) != m_popupTitles.end())
                title += " [" + std::to_string(++duplicates) + "]";
            m_popupTitles.push_back(title);
        }
        m_popupSelectedIndex = 0;
        if (const auto last = SvBurnPrefs::lastUsedRecorderName())
            for (size_t i = 0; i < m_popupTitles.size(); ++i)
                if (m_popupTitles[i] == *last) m_popupSelectedIndex = static_cast<int>(i);
    }
    updateCurrentDevice();
}

void SvBurnDevicePicker::updateCurrentDevice() {
    RecorderPtr next;
    if (m_devices.size() == 1)
        next = m_devices.front();
    else if (m_devices.size() > 1 && m_popupSelectedIndex >= 0 &&
             m_popupSelectedIndex < static_cast<int>(m_devices.size()))
        next = m_devices[static_cast<size_t>(m_popupSelectedIndex)];
    if (next == m_currDevice) return;
    if (m_currDevice) m_currDevice->releaseMediaReservation();
    m_currDevice = next;
    if (m_currDevice) m_currDevice->acquireMediaReservation();
    if (m_delegate) m_delegate->devicePicker_deviceSelectionChanged(m_currDevice);
}

// ---- Panel ----

void SvBurnSetupPanel::setNeededBlocks(int32_t blocks) { remembered().neededBlocks = blocks; }
int32_t SvBurnSetupPanel::neededBlocks() { return remembered().neededBlocks; }
void SvBurnSetupPanel::resetRememberedStates() {
    const int32_t blocks = remembered().neededBlocks;
    remembered() = Remembered();
    remembered().neededBlocks = blocks;
}

SvBurnSetupPanel::SvBurnSetupPanel(SvBurnSetup* owner)
    : m_owner(owner), m_picker(std::make_unique<SvBurnDevicePicker>()) {
    m_picker->setDelegate(this);
    copiesText = std::to_string(m_owner->numOfBurnCopies_forPanel());
    copiesEnabled = m_owner->isFirstBurnOfSeries_forPanel();
    m_picker->syncWithAttached(SvBurn_Host().attachedRecorders());
}

SvBurnSetupPanel::~SvBurnSetupPanel() {
    const auto& device = m_picker->selectedDevice();
    if (device && selectedSpeedItem >= 0 && selectedSpeedItem < static_cast<int>(speedItems.size()) &&
        speedItems[static_cast<size_t>(selectedSpeedItem)].speed) {
        SvBurnPrefs::setLastUsedRecorderName(device->displayName());
        SvBurnPrefs::setLastUsedRecorderSpeed(*speedItems[static_cast<size_t>(selectedSpeedItem)].speed);
    }
    m_picker->setDelegate(nullptr);
}

bool SvBurnSetupPanel::setCopiesText(const std::string& text) {
    if (!copiesEnabled || !SvBurnSetupFormatter_IsPartialStringValid(text)) return false;
    copiesText = text;
    return true;
}

void SvBurnSetupPanel::eject() {
    if (const auto& device = m_picker->selectedDevice()) device->ejectMedia();
}

void SvBurnSetupPanel::devicePicker_deviceSelectionChanged(const SvBurnDevicePicker::RecorderPtr& recorder) {
    if (recorder) {
        const auto can = recorder->capabilities();
        writeCdText = supported(can.cdText);
        writeIsrc = supported(can.isrc);
        writeIndexes = supported(can.indexPoints);
        testBurnBox = can.testWrite ? SvBurnCheckBox{remembered().testBurn, true} : SvBurnCheckBox{};
        underrunProt =
            can.underrunProtect ? SvBurnCheckBox{remembered().underrunProtection, true} : SvBurnCheckBox{};
        writeAsSession = SvBurnOS_IsAfter1042() ? SvBurnCheckBox{remembered().writeAsSession, true} : SvBurnCheckBox{};
        devicePicker_deviceStatusChanged(recorder->status());
    } else {
        writeCdText = writeIsrc = writeIndexes = supported(false);
        testBurnBox = underrunProt = writeAsSession = SvBurnCheckBox{};
        devicePicker_deviceStatusChanged(std::nullopt);
    }
}

void SvBurnSetupPanel::devicePicker_deviceStatusChanged(const std::optional<RecorderStatus>& status) {
    setupBurnSpeeds(status);
    setupMediaState(status);
}

void SvBurnSetupPanel::setupBurnSpeeds(const std::optional<RecorderStatus>& status) {
    speedItems.clear();
    selectedSpeedItem = -1;
    if (!status || !status->media || status->media->burnSpeedsKBps.empty()) {
        burnSpeedPopupEnabled = burnSpeedLabelEnabled = false;
        testBurnBox.enabled = underrunProt.enabled = writeAsSession.enabled = false;
        return;
    }
    speedItems.push_back({SvBurn_Str("Maximum Speed"), status->maximumWriteSpeedKBps, false});
    speedItems.push_back({"", std::nullopt, true});
    for (float speed : status->media->burnSpeedsKBps) speedItems.push_back({speedTitle(speed), speed, false});
    const auto& device = m_picker->selectedDevice();
    const auto lastName = SvBurnPrefs::lastUsedRecorderName();
    const auto lastSpeed = SvBurnPrefs::lastUsedRecorderSpeed();
    const float wanted = device && lastName && lastSpeed && *lastName == device->displayName()
                             ? static_cast<float>(*lastSpeed)
                             : status->currentWriteSpeedKBps;
    const std::string wantedTitle = speedTitle(wanted);
    for (size_t i = 0; i < speedItems.size(); ++i)
        if (speedItems[i].title == wantedTitle) {
            selectedSpeedItem = static_cast<int>(i);
            break;
        }
    burnSpeedPopupEnabled = burnSpeedLabelEnabled = true;
    underrunProt.enabled = testBurnBox.enabled = true;
    writeAsSession.enabled = SvBurnOS_IsAfter1042();
}

void SvBurnSetupPanel::setupMediaState(const std::optional<RecorderStatus>& status) {
    okEnabled = false;
    std::string message;
    const MediaState state = status ? status->state : MediaState::none;
    if (status && state == MediaState::present && status->media) {
        const auto& media = *status->media;
        const int32_t needed = neededBlocks();
        if (!media.blank) {
            message = SvBurn_Str("Please insert a blank disc");
        } else if (media.type != MediaType::cdr && media.type != MediaType::cdrw) {
            message = SvBurn_Str("Please insert a recordable CD");
        } else if (media.blocksFree < needed) {
            message = SvBurn_Fill(
                SvBurn_Str("Not enough free disc space:\rNeeded: %@ (%d blocks)\rAvailable: %@ (%d blocks)"),
                {FormatMsf(needed), std::to_string(needed), FormatMsf(media.blocksFree),
                 std::to_string(media.blocksFree)});
        } else if (media.reservedForUs) {
            message = SvBurn_Str("Click Burn to start...") +
                      SvBurn_Fill(SvBurn_Str("\r\rMedia Capacity: %@ (%d blocks)"),
                                  {FormatMsf(media.blocksFree), std::to_string(media.blocksFree)});
            okEnabled = true;
        } else {
            message = SvBurn_Str("The disc is used by another application.");
        }
    } else if (status && state == MediaState::inTransition) {
        message = SvBurn_Str("Waiting for the disc drive");
    } else if (status && state == MediaState::none) {
        message = SvBurn_Str("Please insert a blank disc...");
    }
    if (m_owner->numOfBurnCopies_forPanel() > 1)
        message += "\n\n" + SvBurn_DiscXofY(m_owner->burnCopyIndex_forPanel(), m_owner->numOfBurnCopies_forPanel());
    userMessage = message;
}

void SvBurnSetupPanel::ok() {
    const auto& device = m_picker->selectedDevice();
    if (!device) return;
    if (!device->isSupported()) {
        SvBurn_Host().showAlertWithInfo(
            SvBurn_Str("Disc Recorder Not Supported"),
            SvBurn_Str("The selected disc recorder is not supported by the disc-recording library installed on "
                       "this Linux system."));
        m_endCode = 0;
        return;
    }
    remembered().testBurn = testBurnBox.on;
    remembered().underrunProtection = underrunProt.on;
    remembered().writeAsSession = writeAsSession.on;
    float speed = 0.0f;
    if (selectedSpeedItem >= 0 && selectedSpeedItem < static_cast<int>(speedItems.size()))
        speed = speedItems[static_cast<size_t>(selectedSpeedItem)].speed.value_or(0.0f);
    // An integer as the copies field reads it: leading digits, 0 when none.
    int copies = 0;
    for (char c : copiesText) {
        if (copies > 100000) break;
        copies = copies * 10 + (c - '0');
    }
    auto burn = std::make_unique<SvBurn>();
    burn->device = device;
    auto& p = burn->properties;
    p.numberOfCopies = copies;
    p.requestedSpeedKBps = speed;
    p.overwriteDisc = false;
    p.appendable = false;
    p.verifyDisc = false;
    p.testing = testBurnBox.on;
    p.underrunProtection = underrunProt.on;
    if (SvBurnOS_IsAfter1042()) p.appendable = writeAsSession.on;
    const int64_t action = SvBurnPrefs::burnCompletionAction();
    p.completion = action == 1 ? CompletionAction::eject : action == 2 ? CompletionAction::mount : CompletionAction::none;
    m_burn = std::move(burn);
    m_endCode = 1;
}

// ---- Setup ----

std::unique_ptr<SvBurnSetup> SvBurnSetup::initBurnSetup(SvBurnController* controller) {
    if (!controller) return nullptr;
    std::unique_ptr<SvBurnSetup> setup(new SvBurnSetup(controller));
    SvBurnSetupPanel::setNeededBlocks(controller->numDiscBlocks());
    setup->m_panel = std::make_unique<SvBurnSetupPanel>(setup.get());
    return setup;
}

SvBurnSetup::~SvBurnSetup() { m_panel.reset(); }
