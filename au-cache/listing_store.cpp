#include "au-cache/listing_store.h"

#include <cstdio>
#include <set>

namespace au = platform::audiounit;
namespace cd = platform::coredata;

namespace {

constexpr const char* kBundleEntity = "PLVBundleListingEntity";
constexpr const char* kPlugInEntity = "PLVListedPlugInEntity";
// Raised whenever the reading of a folder changes what it lists, so that
// listings made by an older reading are read again.
constexpr std::int64_t kListingFormat = 2;

class PLVBundleRow : public cd::ManagedObject {};
class PLVPlugInRow : public cd::ManagedObject {};

std::shared_ptr<const cd::ObjectModel> listingModel() {
  using T = cd::AttributeType;
  auto model = std::make_shared<cd::ObjectModel>();
  cd::EntityDescription bundle;
  bundle.name = kBundleEntity;
  bundle.attributes = {
      {"path", T::String, false, {}},          {"uri", T::String, false, {}},
      {"modified", T::Int64, false, {}},       {"vocabulary", T::Bool, false, false},
      {"listingFormat", T::Int32, false, {}},
  };
  bundle.relationships = {{"plugIns", kPlugInEntity, "bundle", true, true, cd::DeleteRule::Cascade}};
  bundle.makeObject = [] { return std::unique_ptr<cd::ManagedObject>(new PLVBundleRow); };
  model->addEntity(std::move(bundle));

  cd::EntityDescription plugIn;
  plugIn.name = kPlugInEntity;
  plugIn.attributes = {
      {"uri", T::String, false, {}},          {"name", T::String, false, {}},
      {"maker", T::String, false, {}},        {"type", T::Int64, false, {}},
      {"hasVersion", T::Bool, false, false},  {"version", T::Int64, false, {}},
      {"audioInputs", T::Int64, false, {}},   {"audioOutputs", T::Int64, false, {}},
      {"midiInput", T::Bool, false, false},
  };
  plugIn.relationships = {{"bundle", kBundleEntity, "plugIns", false, true, cd::DeleteRule::Nullify}};
  plugIn.makeObject = [] { return std::unique_ptr<cd::ManagedObject>(new PLVPlugInRow); };
  model->addEntity(std::move(plugIn));
  return model;
}

bool boolValue(const cd::ManagedObject& o, const char* name) {
  const auto* b = std::get_if<bool>(&o.value(name));
  return b && *b;
}

std::uint32_t uint32Value(const cd::ManagedObject& o, const char* name) {
  return static_cast<std::uint32_t>(o.integerValue(name));
}

au::ComponentListing plugInFromRow(const cd::ManagedObject& row) {
  au::ComponentListing plugIn;
  plugIn.uri = row.stringValue("uri");
  plugIn.name = row.stringValue("name");
  plugIn.maker = row.stringValue("maker");
  plugIn.type = uint32Value(row, "type");
  plugIn.hasVersion = boolValue(row, "hasVersion");
  plugIn.version = uint32Value(row, "version");
  plugIn.audioInputs = uint32Value(row, "audioInputs");
  plugIn.audioOutputs = uint32Value(row, "audioOutputs");
  plugIn.midiInput = boolValue(row, "midiInput");
  return plugIn;
}

void fillPlugInRow(cd::ManagedObject& row, const au::ComponentListing& plugIn) {
  row.setValue("uri", plugIn.uri);
  row.setValue("name", plugIn.name);
  row.setValue("maker", plugIn.maker);
  row.setValue("type", static_cast<std::int64_t>(plugIn.type));
  row.setValue("hasVersion", plugIn.hasVersion);
  row.setValue("version", static_cast<std::int64_t>(plugIn.version));
  row.setValue("audioInputs", static_cast<std::int64_t>(plugIn.audioInputs));
  row.setValue("audioOutputs", static_cast<std::int64_t>(plugIn.audioOutputs));
  row.setValue("midiInput", plugIn.midiInput);
}

}  // namespace

std::unique_ptr<PLVListingStore> PLVListingStore::open(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  const auto model = listingModel();
  std::string error;
  auto context = cd::ObjectContext::open(model, file, &error);
  if (!context) {
    // Nothing in it that the installed folders cannot give again.
    std::fprintf(stderr, "Pluvex: the plug-in folder list could not be read (%s); it is made again\n", error.c_str());
    std::error_code ec;
    std::filesystem::remove(file, ec);
    context = cd::ObjectContext::open(model, file, &error);
  }
  if (!context) return nullptr;
  return std::unique_ptr<PLVListingStore>(new PLVListingStore(std::move(context)));
}

PLVListingStore::PLVListingStore(std::unique_ptr<cd::ObjectContext> context) : context_(std::move(context)) {
  for (cd::ManagedObject* row : context_->fetch(kBundleEntity)) {
    const std::string path = row->stringValue("path");
    auto& slot = bundles_[path];
    // Two rows of one folder cannot both be right: neither is trusted.
    if (slot) {
      context_->deleteObject(slot);
      context_->deleteObject(row);
      bundles_.erase(path);
      continue;
    }
    slot = row;
  }
}

std::optional<au::BundleListing> PLVListingStore::find(const std::string& path) {
  const auto it = bundles_.find(path);
  if (it == bundles_.end()) return std::nullopt;
  const cd::ManagedObject& row = *it->second;
  if (row.integerValue("listingFormat") != kListingFormat) return std::nullopt;
  au::BundleListing listing;
  listing.path = path;
  listing.uri = row.stringValue("uri");
  listing.modified = row.integerValue("modified");
  listing.vocabulary = boolValue(row, "vocabulary");
  for (const cd::ManagedObject* plugIn : row.related("plugIns")) listing.plugins.push_back(plugInFromRow(*plugIn));
  return listing;
}

void PLVListingStore::keep(const au::BundleListing& listing) {
  if (auto it = bundles_.find(listing.path); it != bundles_.end()) {
    context_->deleteObject(it->second);
    bundles_.erase(it);
  }
  cd::ManagedObject* row = context_->insert(kBundleEntity);
  if (!row) return;
  row->setValue("path", listing.path);
  row->setValue("uri", listing.uri);
  row->setValue("modified", listing.modified);
  row->setValue("vocabulary", listing.vocabulary);
  row->setValue("listingFormat", kListingFormat);
  for (const au::ComponentListing& plugIn : listing.plugins) {
    cd::ManagedObject* plugInRow = context_->insert(kPlugInEntity);
    if (!plugInRow) continue;
    fillPlugInRow(*plugInRow, plugIn);
    row->addRelated("plugIns", plugInRow);
  }
  bundles_[listing.path] = row;
}

void PLVListingStore::finish(const std::vector<std::string>& presentPaths) {
  const std::set<std::string> present(presentPaths.begin(), presentPaths.end());
  for (auto it = bundles_.begin(); it != bundles_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    context_->deleteObject(it->second);
    it = bundles_.erase(it);
  }
  if (!context_->hasChanges()) return;
  std::string error;
  if (!context_->save(&error))
    std::fprintf(stderr, "Pluvex: the plug-in folder list could not be saved (%s)\n", error.c_str());
}
