#include "toolkit/views/special/fx_graph_envelope.h"

#include <new>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/fx_graph_cache.h"
#include "toolkit/views/special/fx_graph_gradient_background.h"
#include "toolkit/views/special/fx_graph_level_drag.h"

GFXGraphEnvelope::GFXGraphEnvelope(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 4),
      graphRect_(GetBounds()),
      group_(new (std::nothrow) GDrawableList()) {}

// The list goes first: it still points at the paths it draws.
GFXGraphEnvelope::~GFXGraphEnvelope() { group_.reset(); }

void GFXGraphEnvelope::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphEnvelope::HandleOpened() {
    GControl::HandleOpened();
    if (directDraw_) GProvideGradientBackground(*this, *this);
}

void GFXGraphEnvelope::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (!GTrackLevelDrag(*this, hotSpot, graphRect_)) return;
    if (GPort* port = GetTrackingPort()) Draw(port);
}

// What lies beneath the view, the editor's paths over it, the overlay on top.
void GFXGraphEnvelope::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const Rect bounds = GetBounds();
    if (!GEnsureGraphCache(cache_, bounds)) return;
    if (const GRP<GPort> cachePort = GPort::CreateForImage(cache_)) {
        const GRP<GImage> background = CreateBackgroundImage();
        // Without a picture of what lies beneath, start from a clear one:
        // the paths drawn last time must not stay behind the new ones.
        if (background && GImage::SameGeometry(*background, *cache_)) cache_->Copy(*background);
        else cache_->Fill(GRGB(0, 0, 0, 0));
        if (group_) group_->Draw(cachePort);
    }
    DrawImage(cache_, {0, 0}, 0);
    cache_->DrawInPort(port);
}

// ---- The drawable list ----

GDrawable* GFXGraphEnvelope::GetDrawable(long index) const {
    if (!group_ || index < 0 || index >= static_cast<long>(group_->Children().size())) return nullptr;
    return group_->Children()[static_cast<size_t>(index)];
}

GPath* GFXGraphEnvelope::GetPath(long index) const { return dynamic_cast<GPath*>(GetDrawable(index)); }

GGradient* GFXGraphEnvelope::GetFillGradient(long index) const {
    GDrawable* child = GetDrawable(index);
    return child ? child->GetFillGradient().Get() : nullptr;
}

void GFXGraphEnvelope::SetDrawableLineColor(long index, const GRGB& colour) {
    if (GDrawable* child = GetDrawable(index)) child->GILine::SetColor(colour);
}

void GFXGraphEnvelope::SetDrawableLineWidth(long index, float width) {
    if (GDrawable* child = GetDrawable(index)) child->GILine::SetWidth(width);
}

void GFXGraphEnvelope::AddMoveTo(long index, float x, float y) {
    if (GPath* path = GetPath(index)) path->AddMoveTo(x, y);
}

void GFXGraphEnvelope::AddLineTo(long index, float x, float y) {
    if (GPath* path = GetPath(index)) path->AddLineTo(x, y);
}

void GFXGraphEnvelope::ClearPath(long index) {
    if (GPath* path = GetPath(index)) path->Clear();
}

long GFXGraphEnvelope::AddPath() {
    if (!group_) return 0;
    std::unique_ptr<GDrawable> path(new (std::nothrow) GPath());
    if (!path) return 0;
    group_->Add(path.get());
    ownedPaths_.push_back(std::move(path));
    return 0;
}

void GFXGraphEnvelope::SetDrawableGradient(long index, const GRP<GGradient>& gradient) {
    if (GDrawable* child = GetDrawable(index)) child->GIFill::SetGradient(gradient);
}

void GFXGraphEnvelope::SetGradientGeometry(long index, const Rect& rect) {
    if (GGradient* gradient = GetFillGradient(index))
        gradient->SetGeometry(gradient->GetKind(), {rect.left, rect.top}, {rect.right, rect.bottom});
}

void GFXGraphEnvelope::SetGradientStop(long index, const GRGB& colour, long stop, float position) {
    if (stop < 0) return;
    if (GGradient* gradient = GetFillGradient(index)) gradient->SetStop(colour, static_cast<uint32_t>(stop), position);
}

void GFXGraphEnvelope::SetGradientType(long index, long type) {
    if (type < 0) return;
    if (GGradient* gradient = GetFillGradient(index)) gradient->SetType(static_cast<uint32_t>(type));
}
