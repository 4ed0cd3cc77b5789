#include "plugins/distortion-amp/plane_picture.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

float ControllerPosition(CPlugInShell& shell, long index) {
    CCTRLController* controller = shell.GetController(index);
    if (!controller || controller->GetStepCount() <= 0) return 0.0f;
    return static_cast<float>(std::max(0L, controller->GetCurrentStep())) /
           static_cast<float>(controller->GetStepCount());
}

GFXTalvenor* FindPlanePicture(CEditorShellBasis& shell, long id) {
    GView* root = shell.GetRootView();
    GView* view = nullptr;
    if (!root || !root->FindViewById(id, view)) return nullptr;
    return dynamic_cast<GFXTalvenor*>(view);
}
