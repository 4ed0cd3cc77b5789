#include "toolkit/editors/factory/widget_factory.h"

#include <cmath>
#include <cstdint>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_levels.h"
#include "toolkit/views/controls/control.h"

namespace {

constexpr float kFactoryTextSize = 11.0f;
constexpr long kFactoryTextStyle = kAlignMiddleLeft;

}  // namespace

GCreate::GCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize, long textStyle,
                 bool toolTip, bool toolTipFollowsMouse)
    : shell_(shell), parent_(parent), toolTip_(toolTip), toolTipFollowsMouse_(toolTipFollowsMouse) {
    GIText::SetColor(textColour);
    SetFont(gDefaultText.GetTextFont());
    SetSize(textSize);
    SetAlignment(textStyle);
}

GCreate::GCreate(CEditorShellBasis* shell)
    : shell_(shell), parent_(nullptr), toolTip_(true), toolTipFollowsMouse_(true) {
    SetFont(gDefaultText.GetTextFont());
    SetSize(kFactoryTextSize);
    SetAlignment(kFactoryTextStyle);
}

GControl* GCreate::GetControl(long id) const {
    if (!shell_ || id < 0) return nullptr;
    return shell_->GetControl(static_cast<unsigned long>(id));
}

void GCreate::SetControlOptions(bool toolTip, bool toolTipFollowsMouse) {
    toolTip_ = toolTip;
    toolTipFollowsMouse_ = toolTipFollowsMouse;
}

void GCreate::CheckControlTable() const {
    GCheckAlloc(shell_);
    if (!shell_->HasControlTable()) throw GSysMemoryException();
}

void GCreate::RegisterControl(GControl* control, long id) {
    CheckControlTable();
    // Ids come from editor code; a negative one is as wrong as one past
    // the end and must not reach the table.
    GThrowIf(id < 0 || id >= shell_->GetControlCount());
    shell_->RegisterControl(control, id);
    if (!control) return;
    // Every control names itself and its value under the pointer; the
    // options say whether the tip also shows, and follows, during a press.
    control->SetToolTip(true, toolTip_ && toolTipFollowsMouse_, 0);
    control->SetToolTipWhileTracking(toolTip_);
}

GListener* GCreate::BindingListener() const {
    return bindToShell_ && shell_ ? static_cast<GListener*>(shell_) : nullptr;
}

void GCreate::BindControl(GControl* control, long parameter, long valueId) {
    BindToParameter(control, BindingListener(), parameter, valueId);
}

void GCreate::BindControl2(GControl* control, long, long parameter, long valueId) {
    BindToParameter(control, BindingListener(), parameter, valueId);
}

void GCreate::BindPopUpMenu(GControl* control, long parameter, long valueId) {
    BindPopUpToParameter(control, BindingListener(), parameter, valueId);
}

void GCreate::BindPopUpMenu2(GControl* control, long, long parameter, long valueId) {
    BindPopUpToParameter(control, BindingListener(), parameter, valueId);
}

void GCreate::BindContextMenu(GControl* control, long parameter, long valueId) {
    BindContextMenuToParameter(control, BindingListener(), parameter, valueId);
}

void GCreate::BindContextMenu2(GControl* control, long, long parameter, long valueId) {
    BindContextMenuToParameter(control, BindingListener(), parameter, valueId);
}

bool GCreate::GetImageSize(const char* imageName, long* width, long* height) {
    return GetImageSize(GImage::Create(imageName, 0), width, height);
}

bool GCreate::GetImageSize(const GRP<GImage>& image, long* width, long* height) {
    if (!image || !width || !height) return false;
    const bool tiled = image->GetTilingKind() == kTilingTiled;
    *width = tiled ? image->GetTileWidth() : image->GetWidth();
    *height = tiled ? image->GetTileHeight() : image->GetHeight();
    return true;
}

GCreate::TImageSize GCreate::ImageSizeOf(const char* imageName) {
    TImageSize size;
    GetImageSize(imageName, &size.width, &size.height);
    return size;
}

void GCreate::RequireImages(std::initializer_list<const char*> names) {
    long width = 0;
    long height = 0;
    for (const char* name : names) GetImageSize(name, &width, &height);
}

void GCreate::SetImageCurve(long type, float x) {
    if (type < 1 || type > 3) return;
    // A power of 1/0 has no meaning; the table stays as it is.
    if (type == 3 && x == 0.0f) return;
    GLevelTable table{};
    for (int i = 0; i < 256; ++i) {
        const float t = static_cast<float>(i) * 0.003921569f;
        float v = 0.0f;
        if (type == 1) v = GBias(x, t);
        if (type == 2) v = GGain(x, t);
        if (type == 3) v = std::pow(t, 1.0f / x);
        const float level = std::floor(v * 255.0f + 0.5f);
        // A curve that leaves 0..1 or gives no number must not wrap a level.
        table[static_cast<size_t>(i)] =
            std::isnan(level) ? 0 : static_cast<uint8_t>(std::fmin(std::fmax(level, 0.0f), 255.0f));
    }
    SetImageLoadTable(table.data());
}

void GCreate::ApplyColourScheme(GView& view, long index) {
    // A wide index must not wrap into the table's range.
    const bool named = index >= 0 && index <= static_cast<long>(gNamedColours.size());
    const long hue = named ? GetNamedColourHue(static_cast<int32_t>(index)) : 0;
    view.SetStyleTree(hue, index, false);
}

void GCreate::GrowControl(long dx, long dy, long id) {
    GControl* control = GetControl(id);
    if (!control) return;
    // Growing to the left or upwards moves that edge; the other stays.
    GView::Rect frame = control->GetFrame();
    (dx > 0 ? frame.right : frame.left) += static_cast<float>(dx);
    (dy > 0 ? frame.bottom : frame.top) += static_cast<float>(dy);
    control->SetFrame(frame, true);
}

GCreate::TSaver::TSaver(GCreate* creator) : creator_(creator) {
    if (!creator_) return;
    parent_ = creator_->GetParent();
    line_ = creator_->Line();
    fill_ = creator_->Fill();
    text_ = creator_->Text();
}

GCreate::TSaver::~TSaver() {
    if (!creator_) return;
    creator_->SetParent(parent_);
    creator_->GILine::Assign(line_);
    creator_->GIFill::Assign(fill_);
    creator_->GIText::Assign(text_);
}
