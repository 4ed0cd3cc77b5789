#pragma once
// The drawing resources the wave views and the region editing share: the
// pointer cursors by number, the small point images with their hit
// rectangles, the marker flags and the pieces of the overview's indicator
// frame. Every picture is drawn in code the first time it is asked for and
// kept for the life of the program (main thread only).

#include <functional>
#include <string>

#include "app/window/wave/wave_canvas.h"

// ---- Cursors -------------------------------------------------------------

// Entries 0..30 are the wave views' own cursors; the entries after them are
// the general shapes the views also use.
enum SvCursorEntry : int {
    kSvCursor_RegionMove0 = 0,
    kSvCursor_TrimAtBegin0 = 8,
    kSvCursor_TrimAtEnd0 = 10,
    kSvCursor_FadeBound0 = 12,
    kSvCursor_FadePoint0 = 16,
    kSvCursor_RegionGain0 = 20,
    kSvCursor_PlayOnWave = 22,
    kSvCursor_InsertTrackT = 23,
    kSvCursor_CutRegion = 27,
    kSvCursor_Background = 28,
    kSvCursor_IndicatorMove0 = 29,
    kSvCursor_IndicatorMove1 = 30,
    kSvCursor_TableSize = 31,
    kSvCursor_Crosshair = 31,
    kSvCursor_ResizeLeft = 32,
    kSvCursor_ResizeRight = 33,
    kSvCursor_NavigateLeft = 34,
    kSvCursor_NavigateRight = 35,
    kSvCursor_Count = 36,
};

struct SvWaveCursor {
    int entry = -1;
    std::string name;
    SvWaveImage image;
    SvPoint hotSpot;  // image pixels, x then y from the top left
};

// The entry, or null for a number outside the table.
const SvWaveCursor* SvCursor_Get(int entry);
// Push puts the cursor on top of the window's cursor stack, Set replaces the
// current one. Both do nothing for a number outside the table.
void SvCursor_Push(int entry);
void SvCursor_Set(int entry);
// Takes back the cursor pushed last.
void SvCursor_Pop();
// Takes back every pushed cursor (the end of a drag).
void SvCursor_PopAll();
// The entry of that image name, -1 for a name not in the table.
int SvCursor_EntryNamed(const std::string& name);
const SvWaveCursor* SvCursor_IndicatorMove(bool dragging);
const SvWaveCursor* SvCursor_Crosshair();
const SvWaveCursor* SvCursor_Resize(bool right);

// Where pushed and set cursors go: the views install the window layer's
// cursor calls here. Without a sink the calls only keep the record below.
struct SvCursorSink {
    std::function<void(const SvWaveCursor&)> push;
    std::function<void(const SvWaveCursor&)> set;
    std::function<void()> pop;
};
void SvCursor_SetSink(SvCursorSink sink);
// The entry of the cursor last set or pushed (-1 before any), and how many
// pushed cursors are still on the stack.
int SvCursor_Current();
int SvCursor_PushedCount();

// ---- Point images ----------------------------------------------------------

enum SvPointImageEntry : int {
    kSvPoint_FadeBound0 = 0,
    kSvPoint_FadeCurveAL0 = 2,
    kSvPoint_FadeCurveAR0 = 4,
    kSvPoint_FadeCurveAT0 = 6,
    kSvPoint_FadeCurveBL0 = 8,
    kSvPoint_FadeCurveBR0 = 10,
    kSvPoint_FadeCurveBT0 = 12,
    kSvPoint_PlayCursor = 14,
    kSvPoint_PlayCursorSmall = 15,
    kSvPoint_PlayLoopL0 = 16,
    kSvPoint_PlayLoopR0 = 18,
    kSvPoint_Count = 20,
};

const SvWaveImage& SvPointImage_Image(int entry);
const std::string& SvPointImage_Name(int entry);
// Draws the image centred on p: its left edge at p.x - floor(width / 2), its
// bottom edge at p.y + ceil(height / 2).
void SvPointImage_Draw(SvWaveCanvas& canvas, int entry, const SvPoint& p);
// The hit rectangle of the entry about p, 2 pixels larger on every side
// than the image's own hit area. Empty for a number outside the table.
SvRect SvPointImage_HitRect(int entry, const SvPoint& p);

// ---- Marker flags ----------------------------------------------------------

enum SvMarkerImageKind : int { kSvMarkerLeft = 0, kSvMarkerRight = 1, kSvMarkerIndex = 2, kSvMarkerTrack = 3 };
constexpr int kSvMarkerFlagHeight = 15;

// Null for a kind outside 0..3.
const SvWaveImage* SvMarkerImage_Get(int kind, bool up, bool selected);
const std::string& SvMarkerImage_Name(int kind, bool up, bool selected);
// The flag's pole stands at x; its lower edge at y - 1 for a down flag, at
// y + 3 for an up flag.
void SvMarkerImage_DrawTrack(SvWaveCanvas& canvas, bool up, bool selected, double x, double y);
void SvMarkerImage_DrawIndex(SvWaveCanvas& canvas, bool up, bool selected, double x, double y);
void SvMarkerImage_DrawPause(SvWaveCanvas& canvas, bool up, bool selected, double xp, double x, double y);

// ---- Indicator frame -------------------------------------------------------

constexpr double kSvIndicatorThickness = 9;
constexpr double kSvIndicatorPieceLength = 60;
enum SvIndicatorPiece : int { kSvIndTL, kSvIndTM, kSvIndTR, kSvIndML, kSvIndMR, kSvIndBL, kSvIndBM, kSvIndBR };
const SvWaveImage& SvIndicator_Image(int piece);
// The frame drawn around the rectangle: corners, then the edges filled with
// pieces of at most 60 pixels.
void SvIndicator_DrawFrame(SvWaveCanvas& canvas, double x, double y, double width, double height);

// Cuts slices off the rectangle, one per edge in the order given, fills
// each with its colour and answers what is left. Slices are 1 pixel thick
// unless `thickness` gives each its own (0 cuts nothing).
enum class SvEdge { top, bottom, left, right };
SvRect SvWave_FillEdgeLines(SvWaveCanvas& canvas, SvRect rect, const SvEdge* edges, const SvColor* colors, int count,
                            const double* thickness = nullptr);
