#include "plugins/reverb/room_picture.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

// The number of walls of the smallest room shape: the slider's steps count
// from it.
constexpr long kFewestWalls = 3;

float Position(const GControl& control) {
    const long range = control.GetValueRange(0);
    return range > 0 ? static_cast<float>(control.GetValue(0) - control.GetMinValue(0)) / static_cast<float>(range)
                     : 0.0f;
}

void Redraw(GFXTalvenor& picture) {
    picture.GetPlaneSetPair().Render(0, true);
    picture.InvalidateFrame(true);
}

void ShowShape(CEditorShellBasis& shell, const TRoomEditorLayout& layout, GFXTalvenor& picture) {
    GControl* slider = shell.GetControl(static_cast<unsigned long>(layout.shapeSlider));
    if (!slider) return;
    const float walls = static_cast<float>(slider->GetValue(0) + kFewestWalls);
    GImgPlaneSetPair& planes = picture.GetPlaneSetPair();
    GImgPlane* plane = planes.GetCurrentPlane();
    if (!plane || plane->GetParam(GImgFunctor::kSymmetry) == walls) return;
    planes.SetPlaneParam(GImgFunctor::kSymmetry, walls);
    Redraw(picture);
}

void ShowSize(CEditorShellBasis& shell, const TRoomEditorLayout& layout, GFXTalvenor& picture) {
    GControl* fader = shell.GetControl(static_cast<unsigned long>(layout.sizeFader));
    if (!fader) return;
    const auto side = static_cast<uint32_t>(RoomPictureSide(Position(*fader)));
    picture.GetPlaneSetPair().SetSize(side, side);
    Redraw(picture);
}

void ShowReflectionShare(CEditorShellBasis& shell, const TRoomEditorLayout& layout) {
    GControl* slider = shell.GetControl(static_cast<unsigned long>(layout.balanceSlider));
    GControl* box = shell.GetControl(static_cast<unsigned long>(layout.shareBox));
    if (!slider || !box) return;
    const long reverbShare = slider->GetValue(0);
    box->SetValueTextAndUnit(std::to_string(100 - reverbShare), "%", 0);
    box->SetValue(reverbShare, false, false, false, 0, 0);
    box->InvalidateValue(0);
}

}  // namespace

long RoomPictureSide(float faderPosition) { return static_cast<long>(faderPosition * 100.0f + 100.0f); }

GFXTalvenor* FindRoomPicture(CEditorShellBasis& shell, const TRoomEditorLayout& layout) {
    GView* root = shell.GetRootView();
    GView* view = nullptr;
    if (!root || !root->FindViewById(layout.picture, view)) return nullptr;
    return dynamic_cast<GFXTalvenor*>(view);
}

void FollowRoomParameter(CEditorShellBasis& shell, const TRoomEditorLayout& layout, long index) {
    if (index == kBalanceParameter) {
        ShowReflectionShare(shell, layout);
        return;
    }
    if (index != kRoomSizeParameter && index != kRoomShapeParameter) return;
    GFXTalvenor* picture = FindRoomPicture(shell, layout);
    if (!picture) return;
    // A new size renders anew, so the shape is checked after it.
    if (index == kRoomSizeParameter) ShowSize(shell, layout, *picture);
    ShowShape(shell, layout, *picture);
}

void FollowAllRoomParameters(CEditorShellBasis& shell, const TRoomEditorLayout& layout) {
    for (long index : {kRoomSizeParameter, kRoomShapeParameter, kBalanceParameter})
        FollowRoomParameter(shell, layout, index);
}
