// A pending run: validation in parallel child processes, property reads,
// progress and the tool's output.

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <set>
#include <thread>

#include "au-cache/cache.h"
#include "au-cache/localized.h"
#include "au-cache/transformers.h"
#include "au-cache/window_side.h"
#include "platform/audiounit/component.h"

namespace au = platform::audiounit;

namespace {

constexpr double kRedrawIntervalSeconds = 0.1;
constexpr auto kIdleWait = std::chrono::milliseconds(20);
constexpr double kFirstFrontSeconds = 15;
constexpr double kFrontIntervalSeconds = 30;
const std::uint32_t kSystemGroup = au::fourCharCode("orvn");

}  // namespace

int PLVCache::findProcessorForAudioUnit(const PLVPlugInInfo* unit) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->plugIn == unit) return static_cast<int>(i);
  return -1;
}

void PLVCache::startValidationForPlugIn(PLVPlugInInfo& unit, std::size_t slot, bool firstTry) {
  PLVValidatorSlot& s = *slots_[slot];
  s.validator.startValidationForAU({unit.typeID(), unit.subTypeID(), unit.manufacturerID(), 0, 0}, resultsView_ != nullptr);
  s.marker.setMarker();
  s.nextFrontTime = 0;
  s.firstTry = firstTry;
}

void PLVCache::addOutputText(const std::string& text, std::size_t slot) {
  if (!resultsView_ || slot >= slots_.size()) return;
  const std::size_t at = std::min(slots_[slot]->outputLocation, resultsView_->length());
  resultsView_->insertText(at, text);
  resultsView_->scrollToEnd();
  // Every block at or after the insertion moves on, so that the outputs of
  // parallel validations stay apart.
  for (auto& s : slots_)
    if (s->outputLocation >= at) s->outputLocation += text.size();
}

void PLVCache::openProgressPanelForCount(long count) {
  progressPanel_ = options_.progressPanel;
  PLVWindowSide* side = PLVInstalledWindowSide();
  if (!progressPanel_ && side) progressPanel_ = side->progressPanel();
  if (!progressPanel_) return;
  progressPanel_->setProgress(0, static_cast<double>(count));
  progressPanel_->setMainText(PLVFormat(PLVLocalized("Scanning Audio Units (finalized %ld of %ld)").c_str(), 0L, count));
  progressPanel_->setSecondaryText("");
  progressPanel_->clearAbortRequest();
  progressPanel_->open();
}

void PLVCache::updateSecondaryProgressText() {
  if (!progressPanel_) return;
  std::string names;
  for (const auto& s : slots_)
    if (s->plugIn) names += (names.empty() ? "" : ", ") + s->plugIn->name();
  progressPanel_->setSecondaryText(names);
}

void PLVCache::advanceProgress() {
  if (!progressPanel_) return;
  const double value = progressPanel_->progressValue() + 1;
  const double maximum = progressPanel_->progressMaximum();
  progressPanel_->setProgress(value, maximum);
  progressPanel_->setMainText(PLVFormat(PLVLocalized("Scanning Audio Units (finalized %ld of %ld)").c_str(),
                                        static_cast<long>(value + 0.5), static_cast<long>(maximum + 0.5)));
  updateSecondaryProgressText();
}

bool PLVCache::checkProgressAbort() {
  if (!progressPanel_ || !progressPanel_->abortRequested()) return false;
  progressPanel_->clearAbortRequest();
  return runAlertWithTimeout(0, PLVLocalized("You are about to abort the scan process."),
                             PLVLocalized("Only Audio Units that have been successfully scanned will be available in "
                                          "^P.\nScanning will continue next time you launch ^P."),
                             PLVLocalized("Abort scan"), PLVLocalized("Continue scan")) == 1;
}

void PLVCache::closeProgressPanel() {
  if (progressPanel_) progressPanel_->close();
  progressPanel_ = nullptr;
}

std::uint32_t PLVCache::performPendingValidationAndPropertyUpdatesForAudioUnits(const std::vector<PLVPlugInInfo*>& units,
                                                                                 PLVCacheDelegate* delegate) {
  PLVTimeMarker redrawMarker;
  const long online = options_.processorCount ? static_cast<long>(options_.processorCount) : ::sysconf(_SC_NPROCESSORS_ONLN);
  const std::size_t slotsInUse = std::max<std::size_t>(1, std::min<std::size_t>(online > 0 ? online : 1, slots_.size()));

  std::vector<PLVPlugInInfo*> pending;
  for (PLVPlugInInfo* unit : units)
    if (unit && !unit->isDisabled()) pending.push_back(unit);
  const long n = static_cast<long>(pending.size());

  const std::optional<bool> showPanel = delegate ? delegate->plvcacheShouldShowProgressPanel() : std::nullopt;
  if (!showPanel || *showPanel) openProgressPanelForCount(n);
  if (useValidation_ && delegate) {
    if (auto view = delegate->plvcacheResultsViewForShowingAuvalOutput()) resultsView_ = *view;
  }
  if (resultsView_) {
    resultsView_->replaceAll("");
    resultsView_->scrollToStart();
    for (auto& s : slots_) s->outputLocation = 0;
  }

  if (slotsInUse > 1 && n > 1) {
    std::map<std::uint32_t, int> groupCounts;
    for (const PLVPlugInInfo* unit : pending) ++groupCounts[unit->uniqueManufacturerHackID()];
    std::stable_sort(pending.begin(), pending.end(), [&](const PLVPlugInInfo* a, const PLVPlugInInfo* b) {
      return PLVSortFunction(*a, *b, groupCounts) < 0;
    });
  }
  std::deque<PLVPlugInInfo*> queue(pending.begin(), pending.end());
  const std::uint32_t toolVersion = useValidation_ ? PLVValidator::scalarAuvalVersion() : 0;
  std::uint32_t failedAndDisabled = 0;

  for (;;) {
    bool busy = false;
    for (std::size_t p = 0; p < slotsInUse; ++p) {
      PLVValidatorSlot& slot = *slots_[p];
      PLVPlugInInfo* unit = slot.plugIn;
      const bool hadUnit = unit != nullptr;
      const std::uint32_t groupAtStart = hadUnit ? unit->uniqueManufacturerHackID() : 0;
      if (unit) {
        if (resultsView_)
          while (auto piece = slot.validator.pendingOutput()) addOutputText(*piece, p);
        std::int16_t status = slot.validator.status();
        if (status == 0) {
          const double elapsed = slot.marker.secondsSinceMarker();
          if (elapsed > options_.validationTimeLimitSeconds) {
            slot.validator.abort();
            slot.validator.status();  // ends the tool for good
            status = kPLVCrashedValidation;
          } else {
            if (elapsed > kFirstFrontSeconds && elapsed > slot.nextFrontTime) {
              slot.validator.bringAuvalToFront();
              slot.nextFrontTime = elapsed + kFrontIntervalSeconds;
            }
            busy = true;
            continue;
          }
        }
        unit->setAuvalStatus(status);
        unit->setLastAuvalVersionUsed(toolVersion);
        if (resultsView_)
          addOutputText(PLVFormat("\n\nvalidation result: %s\n", PLVOperationStatusTransformer::statusText(status).c_str()), p);
        std::unique_ptr<PLVPropertiesInfo> handedBack;
        if (auto bytes = slot.validator.handedBackProperties()) handedBack = PLVPropertiesInfo::unarchive(*bytes);
        if (status == kPLVValidated) {
          updatePropertiesOfAUIfNeededAndSave(*unit, delegate, std::move(handedBack));
        } else {
          const std::optional<bool> disable = delegate ? delegate->plvcacheShouldDisableFailedAUs() : std::nullopt;
          if (!disable || *disable) {
            unit->setDisabled(true);
            ++failedAndDisabled;
            save();
          } else {
            updatePropertiesOfAUIfNeededAndSave(*unit, delegate, std::move(handedBack));
          }
        }
        slot.plugIn = nullptr;
        advanceProgress();
      }

      if (slot.plugIn || queue.empty()) continue;
      auto next = queue.begin();
      if (slotsInUse > 1) {
        std::set<std::uint32_t> busyGroups;
        for (std::size_t other = 0; other < slotsInUse; ++other)
          if (other != p && slots_[other]->plugIn) busyGroups.insert(slots_[other]->plugIn->uniqueManufacturerHackID());
        next = std::find_if(queue.begin(), queue.end(), [&](const PLVPlugInInfo* candidate) {
          const std::uint32_t group = candidate->uniqueManufacturerHackID();
          return (hadUnit && group == groupAtStart) || group == kSystemGroup || !busyGroups.count(group);
        });
      }
      if (next == queue.end()) continue;
      PLVPlugInInfo* chosen = *next;
      queue.erase(next);
      slot.plugIn = chosen;
      const std::int16_t status = chosen->auvalStatus();
      if (useValidation_ && (status == kPLVNotYetValidated || status == kPLVInternalError)) {
        startValidationForPlugIn(*chosen, p, true);
        updateSecondaryProgressText();
        if (resultsView_) {
          resultsView_->insertText(resultsView_->length(), PLVFormat("validating Audio Unit %s by %s:\n",
                                                                     chosen->name().c_str(), chosen->manufacturer().c_str()));
          slot.outputLocation = resultsView_->length();
        }
      } else {
        updatePropertiesOfAUIfNeededAndSave(*chosen, delegate);
        slot.plugIn = nullptr;
        advanceProgress();
      }
      busy = true;
    }

    if (!busy && queue.empty()) break;
    if (redrawMarker.secondsSinceMarker() > kRedrawIntervalSeconds) {
      redrawMarker.setMarker();
      if (resultsView_) resultsView_->redraw();
      if (progressPanel_) {
        progressPanel_->redraw();
        // When every pass takes longer than the redraw interval (units that
        // are slow to open) this is the only place the panel gets its
        // events: without them it is never shown drawn, and its Abort
        // button never reaches us.
        progressPanel_->runModalSessionOnce();
      }
      if (checkProgressAbort()) {
        for (std::size_t p = 0; p < slotsInUse; ++p) {
          slots_[p]->validator.abort();
          slots_[p]->validator.status();
          slots_[p]->plugIn = nullptr;
        }
        queue.clear();
        break;
      }
    } else if (progressPanel_) {
      progressPanel_->runModalSessionOnce();
      std::this_thread::sleep_for(kIdleWait / 4);
    } else {
      std::this_thread::sleep_for(kIdleWait);
    }
  }
  closeProgressPanel();
  resultsView_ = nullptr;
  // Every unit read here was opened once: its description need not stay.
  au::releaseUnusedDescriptions();
  return failedAndDisabled;
}
