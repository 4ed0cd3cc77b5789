#pragma once
// The burn setup sheet without its widgets: which recorder is chosen, what
// it supports, which speeds it offers, the state of its medium as the
// message the user reads, the test, underrun and session boxes, the number
// of copies, and the burn that Burn creates. The application's sheet shows
// these fields and forwards its buttons to the actions here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/burn/burn_controller.h"
#include "platform/discrecording/recorder.h"

class SvBurnSetupPanel;

// Whether the system can leave a disc open for more sessions.
bool SvBurnOS_IsAfter1042();

// A copies text is valid while typing when it holds only digits 0-9.
bool SvBurnSetupFormatter_IsPartialStringValid(const std::string& text);

struct SvBurnCheckBox {
    bool on = false;
    bool enabled = false;
};

struct SvBurnSpeedItem {
    std::string title;           // empty for the separator
    std::optional<float> speed;  // the represented speed, kilobytes a second
    bool isSeparator = false;
};

// The list of attached recorders and the chosen one, whose medium it
// reserves and whose status changes it passes to the panel.
class SvBurnDevicePicker {
public:
    using RecorderPtr = std::shared_ptr<platform::discrecording::Recorder>;
    explicit SvBurnDevicePicker(SvBurnSetupPanel* delegate = nullptr);
    ~SvBurnDevicePicker();

    void setDelegate(SvBurnSetupPanel* delegate);
    SvBurnSetupPanel* delegate() const { return m_delegate; }
    const RecorderPtr& selectedDevice() const { return m_currDevice; }

    // The service's announcements.
    void deviceAppeared(const RecorderPtr& recorder);
    void deviceDisappeared(const RecorderPtr& recorder);
    // Announces what changed between the list and the recorders attached now.
    void syncWithAttached(const std::vector<RecorderPtr>& attached);
    // The chosen recorder's status changed (the application polls it).
    void deviceStatusChanged();

    // The pop-up's action.
    void deviceSelected(int index);
    void updateDevicesDisplay();
    void updateCurrentDevice();

    // What the sheet shows: the name field for one recorder, the pop-up for several.
    bool popupIsVisible() const { return m_popupIsVisible; }
    const std::string& deviceNameText() const { return m_deviceNameText; }
    const std::vector<std::string>& popupTitles() const { return m_popupTitles; }
    int popupSelectedIndex() const { return m_popupSelectedIndex; }

private:
    SvBurnSetupPanel* m_delegate;
    std::vector<RecorderPtr> m_devices;
    RecorderPtr m_currDevice;
    bool m_popupIsVisible = false;
    std::string m_deviceNameText;
    std::vector<std::string> m_popupTitles;
    int m_popupSelectedIndex = -1;
};

class SvBurnSetup;

class SvBurnSetupPanel {
public:
    // Class-wide: the blocks the disc needs and the remembered box states.
    static void setNeededBlocks(int32_t blocks);
    static int32_t neededBlocks();
    static void resetRememberedStates();

    explicit SvBurnSetupPanel(SvBurnSetup* owner);
    ~SvBurnSetupPanel();

    SvBurnDevicePicker& controller() { return *m_picker; }

    // Actions.
    void ok();
    void cancel() { m_endCode = 0; }
    void eject();
    void testBurn() {}
    // The copies field: a text that is not all digits is refused while typing.
    bool setCopiesText(const std::string& text);
    // Hands the created burn over and forgets it.
    std::unique_ptr<SvBurn> doAutoreleaseCreatedBurn() { return std::move(m_burn); }
    // Set when the sheet should end: 1 Burn, 0 Cancel.
    std::optional<int> endCode() const { return m_endCode; }

    // Picker delegate.
    void devicePicker_deviceSelectionChanged(const SvBurnDevicePicker::RecorderPtr& recorder);
    void devicePicker_deviceStatusChanged(const std::optional<platform::discrecording::RecorderStatus>& status);

    // What the sheet shows.
    std::string writeCdText, writeIndexes, writeIsrc;
    SvBurnCheckBox testBurnBox, underrunProt, writeAsSession;
    std::vector<SvBurnSpeedItem> speedItems;
    int selectedSpeedItem = -1;
    bool burnSpeedPopupEnabled = false;
    bool burnSpeedLabelEnabled = false;
    std::string userMessage;
    bool okEnabled = false;
    std::string copiesText;
    bool copiesEnabled = false;

private:
    void setupBurnSpeeds(const std::optional<platform::discrecording::RecorderStatus>& status);
    void setupMediaState(const std::optional<platform::discrecording::RecorderStatus>& status);

    SvBurnSetup* m_owner;
    std::unique_ptr<SvBurnDevicePicker> m_picker;
    std::unique_ptr<SvBurn> m_burn;
    std::optional<int> m_endCode;
};

// The sheet's owner between the controller and the panel.
class SvBurnSetup {
public:
    // Nothing without a controller.
    static std::unique_ptr<SvBurnSetup> initBurnSetup(SvBurnController* controller);
    ~SvBurnSetup();

    SvBurnSetupPanel& setupPanel() { return *m_panel; }
    std::unique_ptr<SvBurn> closeSetupPanel() { return m_panel->doAutoreleaseCreatedBurn(); }
    bool isFirstBurnOfSeries_forPanel() const { return m_controller->isFirstBurnOfSeries(); }
    int burnCopyIndex_forPanel() const { return m_controller->burnCopyIndex(); }
    int numOfBurnCopies_forPanel() const { return m_controller->numOfBurnCopies(); }

private:
    explicit SvBurnSetup(SvBurnController* controller) : m_controller(controller) {}
    SvBurnController* m_controller;
    std::unique_ptr<SvBurnSetupPanel> m_panel;
};
