#include "plugins/eq-filter/eq_controllers.h"

#include <cstring>

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"

namespace eqcontrols {
namespace {

// Shows "n/a" whatever it is asked.
class CNotApplicable : public CCTRLController {
public:
    explicit CNotApplicable(CPlugInShell* shell) : CCTRLController("", shell) {
        // Not a parameter the host lists as settable.
        ClearStateFlags(0x8);
    }
    bool StepToText(char* text, long size, long) override {
        if (text && size > 0) {
            std::strncpy(text, "n/a", static_cast<size_t>(size));
            text[size - 1] = '\0';
        }
        return true;
    }
};

}  // namespace

CCTRLController* Frequency(const char* name, const char* shortName, float min, float max, long steps,
                           CPlugInShell* shell) {
    return new CCTRLLog(name, shortName, "Hz", min, max, steps, shell, 0, "%f", -2);
}

CCTRLController* Gain(const char* name, const char* shortName, float min, float max, long steps,
                      CPlugInShell* shell, uint32_t hints) {
    auto* controller = new CCTRLLinear(name, shortName, "dB", min, max, steps, shell, 1, "%f", 0);
    controller->AddStateFlags(hints);
    return controller;
}

CCTRLController* QFactor(const char* name, const char* shortName, float min, float max, long steps,
                         CPlugInShell* shell, uint32_t hints) {
    auto* controller = new CCTRLLog(name, shortName, "", min, max, steps, shell, 0, "%f", -2);
    controller->AddStateFlags(hints);
    return controller;
}

CCTRLController* Menu(const char* name, const char* shortName, const char* first, const char* second,
                      CPlugInShell* shell) {
    auto* menu = new CCTRLMenu(name, shortName, "", 2, shell, 0, false);
    menu->SetEntry(0, first, 0.0f);
    menu->SetEntry(1, second, 1.0f);
    return menu;
}

CCTRLController* Placeholder(CPlugInShell* shell) { return new CNotApplicable(shell); }

}  // namespace eqcontrols
