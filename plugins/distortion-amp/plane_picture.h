#pragma once
// What the distortion editors with a plane picture share: where a
// controller stands in its range, and the editor's picture found by id.

class CEditorShellBasis;
class CPlugInShell;
class GFXTalvenor;

// The controller's current step over its step count, 0 to 1; 0 for a
// missing controller or one without steps.
float ControllerPosition(CPlugInShell& shell, long index);

// The open editor's plane picture with that view id, or null.
GFXTalvenor* FindPlanePicture(CEditorShellBasis& shell, long id);
