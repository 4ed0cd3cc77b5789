#include "au-cache/window_side.h"

#include <utility>

namespace {

PLVWindowSide*& installedSide() {
  static PLVWindowSide* side = nullptr;
  return side;
}

}  // namespace

PLVWindowSide* PLVSetWindowSide(PLVWindowSide* side) { return std::exchange(installedSide(), side); }

PLVWindowSide* PLVInstalledWindowSide() { return installedSide(); }
