#include "app/window/widgets/toolbar_handler.h"

#include "app/window/widgets/toolbar_art.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Image;
using platform::appkit::Toolbar;
using platform::appkit::ToolbarItem;

namespace {

constexpr const char* kCounter = "ToolbarItem_counter";
constexpr const char* kCustomize = "ToolbarItem_customize";

// Texts come from the string table with the English text as key; a
// missing entry leaves the text empty.
std::string localized(const char* english) {
  if (!english || !*english) return {};
  return platform::foundation::localizedString(english, "StrLocalized", english);
}

Image drawnPicture(const std::string& name) {
  const SvRgbaPicture picture = SvToolbarArt_Picture(name);
  if (picture.empty()) return Image();
  return Image::fromRGBA(picture.width, picture.height, picture.pixels.data(), static_cast<size_t>(picture.width) * 4);
}

}  // namespace

const std::vector<SvToolbarItemSpec>& SvToolbar_ItemSpecs() {
  static const std::vector<SvToolbarItemSpec> specs = {
      {kCounter, "Counter", "Counter", nullptr, nullptr},
      {kCustomize, "Customize Toolbar", "Customize Toolbar toolbar", "ToolbarItem_customize",
       "runToolbarCustomizationPalette:"},
      {"ToolbarItem_regionInfo", "Region Info", "Open the Region Info window", "ToolbarItem_regionInfo",
       "toolbarItem_regionInfo:"},
      {"ToolbarItem_clipRegion", "Check Region for Clipping", "Check the selected Region for Clipping",
       "ToolbarItem_clipRegion", "toolbarItem_clipRegion:"},
      {"ToolbarItem_normalizeRegion", "Normalize Region", "Normalize the selected Region",
       "ToolbarItem_normalizeRegion", "toolbarItem_normalizeRegion:"},
      {"ToolbarItem_clipMix", "Check Disc for Clipping", "Check the entire Mix for Clipping", "ToolbarItem_clipMix",
       "toolbarItem_clipMix:"},
      {"ToolbarItem_masteringInfo", "Mastering Notes", "Enter Mastering Notes", "ToolbarItem_masteringInfo",
       "toolbarItem_masteringInfo:"},
      {"ToolbarItem_levelmeter", "Pegmora", "Open the Output Pegmora", "ToolbarItem_levelmeter",
       "toolbarItem_levelmeter:"},
      {"ToolbarItem_addRegion", "Import", "Add an audio file", "ToolbarItem_addRegion", "toolbarItem_addRegion:"},
      {"ToolbarItem_discImage", "Bounce Project",
       "Save a Project File of your current mix that includes the Senvola Document data and the bounced audio.",
       "ToolbarItem_bounceMix", "toolbarItem_discImage:"},
      {"ToolbarItem_cdText", "CD Text", "Enter CD Text", "ToolbarItem_cdText", "toolbarItem_cdText:"},
      {"ToolbarItem_burn", "Burn", "Create a Disc from the current Mix", "ToolbarItem_burn", "toolbarItem_burn:"},
      {"ToolbarItem_bounceTrack", "Bounce Track", "Bounce Track", "ToolbarItem_bounceTrack",
       "toolbarItem_bounceTrack:"},
      {"ToolbarItem_bounceRegion", "Bounce Region", "Bounce the selected Region to disk", "ToolbarItem_bounceRegion",
       "toolbarItem_bounceRegion:"},
  };
  return specs;
}

std::unique_ptr<SvToolbarHandler> SvToolbarHandler::initWithController(SvToolbarActions& controller,
                                                                       PictureSource pictures) {
  std::unique_ptr<SvToolbarCounter> counter = SvToolbarCounter::initCounter();
  if (!counter) return nullptr;
  if (!pictures) pictures = drawnPicture;
  return std::unique_ptr<SvToolbarHandler>(new SvToolbarHandler(controller, std::move(counter), std::move(pictures)));
}

SvToolbarHandler::SvToolbarHandler(SvToolbarActions& controller, std::unique_ptr<SvToolbarCounter> counter,
                                   PictureSource pictures)
    : m_docwController(controller), m_toolbarCounter(std::move(counter)), m_pictures(std::move(pictures)) {}

std::unique_ptr<Toolbar> SvToolbarHandler::setupToolbar() {
  auto toolbar = std::make_unique<Toolbar>(kSvDocToolbarIdentifier, *this);
  toolbar->setAllowsUserCustomization(true);
  toolbar->setAutosavesConfiguration(true);
  toolbar->setDisplayMode(Toolbar::DisplayMode::iconAndLabel);
  m_toolbar = toolbar.get();
  return toolbar;
}

std::vector<std::string> SvToolbarHandler::defaultItemIdentifiers() {
  return {"ToolbarItem_addRegion",       Toolbar::kSeparatorIdentifier,     "ToolbarItem_clipMix",
          "ToolbarItem_normalizeRegion", "ToolbarItem_burn",                Toolbar::kFlexibleSpaceIdentifier,
          kCounter,                      Toolbar::kFlexibleSpaceIdentifier, "ToolbarItem_discImage",
          Toolbar::kSeparatorIdentifier, "ToolbarItem_masteringInfo",       "ToolbarItem_cdText",
          "ToolbarItem_regionInfo"};
}

std::vector<std::string> SvToolbarHandler::allowedItemIdentifiers() {
  return {"ToolbarItem_regionInfo",    "ToolbarItem_clipRegion", "ToolbarItem_normalizeRegion",
          "ToolbarItem_clipMix",       "ToolbarItem_masteringInfo", "ToolbarItem_levelmeter",
          "ToolbarItem_addRegion",     "ToolbarItem_discImage",  "ToolbarItem_cdText",
          "ToolbarItem_burn",          "ToolbarItem_bounceTrack", "ToolbarItem_bounceRegion",
          kCounter,                    Toolbar::kSeparatorIdentifier, Toolbar::kFlexibleSpaceIdentifier,
          Toolbar::kSpaceIdentifier,   kCustomize};
}

std::optional<ToolbarItem> SvToolbarHandler::itemForIdentifier(const std::string& identifier, bool) {
  for (const SvToolbarItemSpec& spec : SvToolbar_ItemSpecs()) {
    if (identifier != spec.identifier) continue;
    ToolbarItem item;
    item.identifier = identifier;
    item.label = item.paletteLabel = localized(spec.label);
    item.toolTip = localized(spec.toolTip);
    if (identifier == kCounter) {
      item.view = m_toolbarCounter.get();
      item.minSize = item.maxSize = m_toolbarCounter->boundsSize();
      return item;
    }
    item.image = m_pictures(spec.image);
    if (identifier == kCustomize)
      item.action = [this] {
        if (m_toolbar) m_toolbar->runCustomizationPalette();
      };
    else
      item.action = [this, action = std::string(spec.action)] { m_docwController.toolbarAction(action); };
    return item;
  }
  return std::nullopt;
}

void SvToolbarHandler::updateCounterTime(int64_t frames, int trackNumber, int indexNumber) {
  m_toolbarCounter->updateCounterTime(frames, trackNumber, indexNumber);
}
