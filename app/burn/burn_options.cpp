#include "app/burn/burn_options.h"

namespace {

struct BurnOptions {
  bool simulation = false;
  bool asSession = false;
  bool underrunProtection = false;
};

BurnOptions& options() {
  static BurnOptions flags;
  return flags;
}

}  // namespace

bool SvBurn_ToggleSimulationMode() { return options().simulation = !options().simulation; }
bool SvBurn_ToggleBurnAsSession() { return options().asSession = !options().asSession; }
bool SvBurn_ToggleUnderrunProtection() { return options().underrunProtection = !options().underrunProtection; }
bool SvBurn_SimulationMode() { return options().simulation; }
bool SvBurn_BurnAsSession() { return options().asSession; }
bool SvBurn_UnderrunProtection() { return options().underrunProtection; }

// No disc recorder is reached yet, so none ejects.
bool SvBurn_EjectDiscs() { return false; }

bool SvBurn_SystemAfter1042() {
  // Every system this program runs on has what the newer options need.
  static const bool after = true;
  return after;
}
