// The standard factory's plane pictures: a single plane "Plane 0" whose
// functor parameters the editor moves with its settings, lit by one effect
// record and coloured in the editors' text blue. Not registered: the
// editor finds each by its id.

#include <initializer_list>
#include <utility>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr GRGB kPlaneBlue{255, 133, 210, 245};
constexpr GRGB kPictureGround{255, 38, 46, 57};
constexpr GRGB kClearGround{0, 38, 46, 57};

using TPlaneParameters = std::initializer_list<std::pair<int, float>>;

// The lighting every plane picture starts from; editors that animate the
// light replace the record.
GImgEffect StartingLight() {
    GImgEffect effect;
    effect.SetAngle(90.0f);
    effect.SetElevation(45.0f);
    effect.SetScale(256.0f);
    effect.SetWord4(1.28f);
    effect.SetWord3(0.3f);
    return effect;
}

void SetUpPlane(GFXTalvenor& view, TPlaneParameters parameters, const GRGB& ground) {
    GImgPlaneSetPair& pair = view.GetPlaneSetPair();
    pair.AddPlane(GImgPlane("Plane 0"));
    pair.SelectPlane(0);
    for (const auto& [index, value] : parameters) pair.SetPlaneParam(index, value);
    view.SetBackgroundColour(ground);
    pair.SetEffect(StartingLight());
    pair.SetPlaneWord(&kPlaneBlue);
}

// The room pictures' plane: a lit room outline whose symmetry (parameter 0)
// the reverb editors set to the room's number of walls.
constexpr TPlaneParameters kRoomPlane{{0, 1.0f},  {1, 0.97f}, {2, 0.19f},  {3, 1.0f},   {4, -0.58f},
                                      {7, 0.5f},  {9, -36.0f}, {20, -1.0f}, {37, 0.5f}, {39, -0.72f}};

GFXTalvenor* SetUpRoomPicture(GFXTalvenor* view) {
    SetUpPlane(*view, kRoomPlane, kPictureGround);
    view->GetPlaneSetPair().SetPlaneParam(GImgFunctor::kSymmetry, 10.0f);
    return view;
}

// The overdrive's and the distortion's plane, drawn at once: their editors
// redraw it only when Drive, Tone or Output is shown changed.
constexpr TPlaneParameters kDrivePlane{{0, 1.0f},   {1, 0.09f}, {2, 0.34f}, {3, 1.0f},   {4, -1.0f}, {5, 0.0f},
                                       {9, -57.6f}, {20, 1.0f}, {22, 1.0f}, {46, 0.88f}, {50, 1.0f}, {52, 0.64f}};

GFXTalvenor* SetUpDrivePicture(GFXTalvenor* view) {
    SetUpPlane(*view, kDrivePlane, kPictureGround);
    view->GetPlaneSetPair().Render(0, true);
    return view;
}

}  // namespace

GFXTalvenor* GFXCreate::CreateOverdriveGraph(long id, long x, long y) {
    return SetUpDrivePicture(CreateTalvenor(id, x, y, 64, 64, 63, "uv_fx_graph_brutzel"));
}

GFXTalvenor* GFXCreate::CreateDistortionGraph(long id, long x, long y) {
    return SetUpDrivePicture(CreateTalvenor(id, x, y, 63, 63, 63, "uv_fx_graph_brutzel"));
}

GFXTalvenor* GFXCreate::CreatePhaseDistortionGraph(long id, long x, long y) {
    GFXTalvenor* view = CreateTalvenor(id, x, y, 102, 102, 80, "uv_fx_graph_knickel");
    SetUpPlane(*view,
               {{0, 3.0f}, {1, 0.25f}, {2, 0.32f}, {3, 0.38f}, {9, 95.0f}, {12, 2.0f}, {15, -0.24f}, {16, 0.2f},
                {27, -0.3f}, {31, -0.02f}, {33, 0.14f}, {34, 1.0f}, {35, 0.26f}},
               kPictureGround);
    return view;
}

GFXTalvenor* GFXCreate::CreateClipDistortionGraph(long id, long x, long y) {
    GFXTalvenor* view = CreateTalvenor(id, x, y, 86, 86, 60, "uv_fx_graph_snabbel");
    SetUpPlane(*view,
               {{0, 3.0f}, {1, 0.25f}, {2, 0.36f}, {3, 0.25f}, {4, -0.52f}, {5, 0.0f}, {15, 0.18f}, {16, 0.05f},
                {17, 1.0f}, {19, 1.0f}, {22, 1.0f}, {29, 0.58f}, {30, 1.0f}, {31, -0.02f}, {33, 0.04f}, {35, 1.0f},
                {36, 1.0f}, {45, 0.46f}, {50, 1.0f}},
               kClearGround);
    return view;
}

GFXTalvenor* GFXCreate::CreateRoomGraph(long id, long x, long y) {
    return SetUpRoomPicture(CreateTalvenor(id, x, y, 150, 102, 150, "uv_fx_graph_halvoran"));
}

GFXTalvenor* GFXCreate::CreateWideRoomGraph(long id, long x, long y) {
    return SetUpRoomPicture(CreateTalvenor(id, x, y, 191, 121, 150, "uv_fx_graph_umbrane"));
}

GFXTalvenor* GFXCreate::CreatePlaneGraph(long id, long x, long y) {
    GFXTalvenor* view = CreateTalvenor(id, x, y, 149, 148, 150, "uv_fx_graph_plurvo");
    SetUpPlane(*view,
               {{0, 1.0f}, {2, 0.41f}, {3, 1.0f}, {4, 0.32f}, {5, 0.0f}, {13, 3.0f}, {15, 0.09f}, {16, 0.08f},
                {17, 1.0f}, {22, 1.0f}, {35, -0.66f}, {45, 0.26f}, {46, 0.96f}},
               kClearGround);
    return view;
}
