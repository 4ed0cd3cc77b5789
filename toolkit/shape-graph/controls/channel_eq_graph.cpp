#include "toolkit/shape-graph/controls/channel_eq_graph.h"

#include <cmath>

#include "toolkit/drawing/port.h"

namespace {

constexpr long kSendWrite = 1;
// The analyzer labels' boxes.
constexpr float kLabelWidth = 15, kLabelHeight = 11;

}  // namespace

ZUZGraphChannelEQ::ZUZGraphChannelEQ(GView* parent, long id, const Rect& frame, const std::string& name)
    : ZUZCtMultiBandEQ(parent, id, frame, name) {
    for (const long strip : {kPartLeftStrip, kPartRightStrip}) SetPartInfo(strip, {0, kStyleStrip, 0});
}

ZUZGraphChannelEQ::~ZUZGraphChannelEQ() { RemoveAllLabels(); }

bool ZUZGraphChannelEQ::IsAnalyzerOn() const { return GetValue(kValueAnalyzer) == GetMaxValue(kValueAnalyzer); }

ZUZToGrid* ZUZGraphChannelEQ::GetGrid() const {
    return dynamic_cast<ZUZToGrid*>(FindTool(ZUZObject::kToolGrid, 0, false).Get());
}

ZUZToGrid::TLabel* ZUZGraphChannelEQ::CreateLabel(long index, const std::string& text) {
    auto& slot = labels_[index];
    slot = std::make_unique<ZUZToGrid::TLabel>(text);
    return slot.get();
}

ZUZToGrid::TLabel* ZUZGraphChannelEQ::FindLabel(long index) const {
    const auto found = labels_.find(index);
    return found == labels_.end() ? nullptr : found->second.get();
}

bool ZUZGraphChannelEQ::RemoveLabel(long index) { return labels_.erase(index) != 0; }

bool ZUZGraphChannelEQ::RemoveAllLabels() {
    if (labels_.empty()) return false;
    labels_.clear();
    return true;
}

GRP<ZUZShCustomLine_XY> ZUZGraphChannelEQ::GetBandLine(long id) const {
    if (id == kAnalyzerLine) {
        return GRP<ZUZShCustomLine_XY>(dynamic_cast<ZUZShCustomLine_XY*>(FindChildById(1).Get()));
    }
    return ZUZCtMultiBandEQ::GetBandLine(id);
}

GRP<ZUZShPoint_XY> ZUZGraphChannelEQ::GetBandPoint(long band) const { return ZUZCtMultiBandEQ::GetBandPoint(band); }

bool ZUZGraphChannelEQ::ShowSumBandOnly(bool only) {
    bool changed = false;
    // Every registered band, all eight: a handle left out would stay on
    // screen in the picture of the summed curve.
    for (long band = 0; band <= GetLastBandIndex(); ++band) {
        const TBand* record = FindBand(band);
        if (!record) continue;
        const bool shown = !only && GetNormValue(record->onValueId) != 0;
        if (const GRP<ZUZShCustomLine_XY> line = GetBandLine(band)) changed |= line->SetVisible(shown);
        if (const GRP<ZUZShPoint_XY> point = GetBandPoint(band)) changed |= point->SetVisible(shown);
    }
    if (const GRP<ZUZShCustomLine_XY> analyzer = GetBandLine(kAnalyzerLine)) {
        analyzer->SetVisible(!only && GetNormValue(kValueAnalyzer) != 0);
    }
    return changed;
}

bool ZUZGraphChannelEQ::ShowAnalyzer(bool on) {
    bool changed = false;
    if (const GRP<ZUZShCustomLine_XY> analyzer = GetBandLine(kAnalyzerLine)) changed |= analyzer->SetVisible(on);
    ZUZToGrid* grid = GetGrid();
    if (!grid) return false;
    for (const auto& [key, line] : grid->GetLines(ZUZToGrid::kDirectionY)) {
        if (ZUZToGrid::TLabel* label = line ? line->GetLabel(ZUZToGrid::TLine::kLabelEnd) : nullptr)
            changed |= label->SetVisible(!on);
    }
    if (changed) grid->Invalidate();
    return changed;
}

GControl::GHotSpot ZUZGraphChannelEQ::HitTestHotSpot(const Point& local) {
    const ZUZToGrid* grid = GetGrid();
    if (!grid) return {0, -1};
    const GGeoRect<float>& area = grid->GetGridRect();
    if (local.x < area.left) return {kPartLeftStrip, kValueDisplayRange};
    if (local.x > area.right) return {kPartRightStrip, IsAnalyzerOn() ? kValueAnalyzerTop : kValueDisplayRange};
    return ZUZCtMultiBandEQ::HitTestHotSpot(local);
}

void ZUZGraphChannelEQ::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (IsStrip(hotSpot.part)) dragStartValue_ = GetValue(hotSpot.subPart);
    ZUZCtMultiBandEQ::TrackMouseBegin(hotSpot);
}

void ZUZGraphChannelEQ::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    if (!IsStrip(hotSpot.part)) {
        ZUZCtMultiBandEQ::TrackMouse(hotSpot, inside, wasInside);
        return;
    }
    const long id = hotSpot.subPart;
    const float height = GetBounds().Height();
    if (!(height > 0)) return;
    // The toolkit has scaled the movement by the drag scale already.
    const double dy = GetCurrentMousePoint().y - GetDragAnchor().y;
    const double min = GetMinValue(id), max = GetMaxValue(id);
    const long step = static_cast<long>(std::trunc(std::floor(min + (max - min) * (-dy / height) + 0.5)));
    if (SetValue(dragStartValue_ + step, false, true, true, id, kSendWrite)) RedrawNow();
}

void ZUZGraphChannelEQ::EndAction(const GHotSpot& hotSpot, bool inside) {
    if (IsStrip(hotSpot.part)) {
        // The strips change no emphasis and draw nothing at the release.
        GControl::EndAction(hotSpot, inside);
        return;
    }
    ZUZCtMultiBandEQ::EndAction(hotSpot, inside);
}

void ZUZGraphChannelEQ::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    if (id == kValueAnalyzer) {
        GControl::ValueChanged(invalidate, notify, force, id);
        if (ShowAnalyzer(IsAnalyzerOn())) InvalidatePxRect(GetBounds(), 0);
        return;
    }
    ZUZCtMultiBandEQ::ValueChanged(invalidate, notify, force, id);
}

void ZUZGraphChannelEQ::Draw(GPort* port) {
    ZUZCtMultiBandEQ::Draw(port);
    if (!port || !IsAnalyzerOn()) return;
    for (const auto& [index, label] : labels_) {
        if (!label->IsVisible()) continue;
        const ZUZPxPoint at = label->GetOffset();
        const GGeoRect<float> box{at.x, at.y, at.x + kLabelWidth, at.y + kLabelHeight};
        if (!box.IsEmpty()) label->Draw(*port, box);
    }
}

bool ZUZGraphChannelEQ::DrawOverChildren(GPort& port, const GGeoRect<float>& /*area*/) {
    const GPortSaver saver(&port);
    const ZUZToGrid* grid = GetGrid();
    const float left = grid ? grid->GetGridRect().left : 0, right = grid ? grid->GetGridRect().right : 0;
    const Rect bounds = GetBounds();
    port.Fill() = GetPartFillInfo(kPartLeftStrip);
    const GGeoRect<float> leftStrip{0, 0, left, bounds.Height()}, rightStrip{right, 0, bounds.Width(), bounds.Height()};
    if (!leftStrip.IsEmpty()) port.FillRect(leftStrip);
    if (!rightStrip.IsEmpty()) port.FillRect(rightStrip);
    return true;
}
