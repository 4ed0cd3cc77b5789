#pragma once
// What the room-shape reverbs' editors share: a picture of the room that
// grows with the Room Size fader and takes as many walls as the Room Shape
// slider says, and the balance slider's left box, which shows the early
// reflections' share while the right box shows the reverb's.

class CEditorShellBasis;
class GFXTalvenor;

// Where one editor keeps the controls the picture and the box follow.
struct TRoomEditorLayout {
    long picture;        // view id of the room picture
    long sizeFader;      // control ids
    long shapeSlider;
    long balanceSlider;
    long shareBox;       // the balance slider's unbound left box
};

// The parameter indexes both shells give these controls.
inline constexpr long kRoomSizeParameter = 3;
inline constexpr long kRoomShapeParameter = 4;
inline constexpr long kBalanceParameter = 6;

// The picture's side in pixels for a fader position of 0 to 1: 100 at the
// smallest room, 200 at the largest.
long RoomPictureSide(float faderPosition);

// The open editor's room picture, or null.
GFXTalvenor* FindRoomPicture(CEditorShellBasis& shell, const TRoomEditorLayout& layout);

// Brings the picture or the box up to date with a parameter whose controls
// were just refreshed; parameters they do not show change nothing.
void FollowRoomParameter(CEditorShellBasis& shell, const TRoomEditorLayout& layout, long index);

// Everything the editor shows from the parameters, as when it opens.
void FollowAllRoomParameters(CEditorShellBasis& shell, const TRoomEditorLayout& layout);
