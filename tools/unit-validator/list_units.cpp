// Lists every installed plug-in with audio, one a line, as the validation
// tool is told about it: its folder, its URI and its name, separated by tabs.
// validate_installed.sh runs the tool over this list.

#include <cstdio>
#include <string>

#include "platform/audiounit/component.h"

namespace au = platform::audiounit;

int main() {
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name, bundle, uri;
    au::getComponentInfo(c, nullptr, &name);
    au::getComponentBundle(c, &bundle, &uri);
    std::printf("%s\t%s\t%s\n", bundle.c_str(), uri.c_str(), name.c_str());
  }
  return 0;
}
