#pragma once
// Mouse and key events as the wave views hand them to their editing code:
// the point in the view's own (flipped) coordinates, the point on the
// screen for the drag tooltip, and the modifier keys.

#include <cstdint>
#include <string>

#include "app/window/wave/wave_canvas.h"
#include "platform/appkit/input.h"

struct SvWaveModifiers {
    bool shift = false;
    bool command = false;  // the Ctrl key
    bool option = false;   // the Alt key
    bool control = false;  // the Meta key
};

struct SvWaveMouseEvent {
    SvPoint location;        // in the view, y grows downwards
    SvPoint screenLocation;  // on the screen, y grows downwards
    SvWaveModifiers modifiers;
    int clickCount = 1;
    double wheelDeltaX = 0;  // scroll wheel only
    double wheelDeltaY = 0;
};

struct SvWaveKeyEvent {
    platform::appkit::Key key = platform::appkit::Key::character;
    int keyCode = 0;         // the same key as a number (function keys: F1 is 1)
    std::string characters;  // what the key types, empty for function keys
    SvWaveModifiers modifiers;
    bool isRepeat = false;
};
