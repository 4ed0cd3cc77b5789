#include "toolkit/host/native_host.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "toolkit/foundation/system_queries.h"
#include "toolkit/images/platform_image.h"

namespace appkit = platform::appkit;

// The drawing target of a pass: the host's blit, with smoothing chosen by
// the port.
class GNativeHost::Target : public GPlatformTarget {
public:
    explicit Target(appkit::ToolkitHost* host) : host_(host) {}
    void SetInterpolationQuality(int quality) override { smooth_ = quality != kInterpolationNone; }
    void DrawImage(float x, float y, float width, float height, const GPlatformImage& image) override {
        const GPlatformImageLayout& layout = image.GetLayout();
        appkit::PixelRows rows;
        rows.width = layout.width;
        rows.height = layout.height;
        rows.rowBytes = layout.rowBytes;
        rows.format = layout.colourSpace == GPlatformImageLayout::ColourSpace::Gray ? appkit::PixelRows::Format::grey
                                                                                     : appkit::PixelRows::Format::argb;
        rows.bottomUp = layout.rowsBottomUp;
        rows.data = layout.data;
        host_->drawPixels({{x, y}, {width, height}}, rows, smooth_);
    }

private:
    appkit::ToolkitHost* host_;
    bool smooth_ = false;
};

namespace {

// The one inline text editor of the process.
struct TextEditState {
    std::unique_ptr<appkit::HostTextEditor> editor;
    GNativeHost* owner = nullptr;
    std::string current;
    std::string initial;
    void* completionContext = nullptr;
    GNativeHost::TextEditCompletion completion = nullptr;
    void* keyContext = nullptr;
    GNativeHost::TextEditKeyFilter keyFilter = nullptr;
    GGeoRect<long> rect;
    bool closing = false;
};

TextEditState& Edit() {
    static TextEditState* state = new TextEditState;  // lives to the end of the process
    return *state;
}

appkit::HostCursor ThemeCursor(long code) {
    switch (code) {
    case kCursorCross: return appkit::HostCursor::crosshair;
    case kCursorClosedHand: return appkit::HostCursor::closedHand;
    case kCursorOpenHand: return appkit::HostCursor::openHand;
    case kCursorPointingHand: return appkit::HostCursor::pointingHand;
    case kCursorIBeam: return appkit::HostCursor::iBeam;
    case kCursorSpinning: return appkit::HostCursor::busy;
    case kCursorCopyArrow: return appkit::HostCursor::dragCopy;
    case kCursorNotAllowed: return appkit::HostCursor::notAllowed;
    default: return appkit::HostCursor::arrow;
    }
}

appkit::Point ToPoint(const GGeoPoint<float>& p) { return {p.x, p.y}; }
GGeoPoint<float> FromPoint(const appkit::Point& p) { return {float(p.x), float(p.y)}; }

}  // namespace

GNativeHost::GNativeHost() = default;

GNativeHost::~GNativeHost() {
    Attach(nullptr, nullptr, {});
    port_ = GRP<GPort>();
    carbonPort_ = GRP<GPort>();
}

void GNativeHost::Attach(GHostRootView* root, appkit::ToolkitHost* host, const GGeoRect<float>& rect) {
    if (host) {
        root_ = root;
        host_ = host;
        hostRect_ = GGeoRect<long>(long(rect.left), long(rect.top), long(rect.right), long(rect.bottom));
        return;
    }
    SetActive(false);
    root_ = nullptr;
    host_ = nullptr;
    hostRect_ = GGeoRect<long>();
}

void GNativeHost::SetActive(bool active) {
    // Only the editor that this host opened is closed: another host's
    // deactivation leaves it alone.
    if (!active && Edit().owner == this) EndTextEdit();
}

// ---- Drawing ----

bool GNativeHost::LockPort(GRP<GPort>& port) {
    if (!port_) {
        const GGeoRect<float> rect(float(hostRect_.left), float(hostRect_.top), float(hostRect_.right),
                                   float(hostRect_.bottom));
        // A host that is not painting still yields a port, one without a
        // target that draws nothing.
        if (host_ && host_->lockFocusIfCanDraw()) {
            target_ = std::make_unique<Target>(host_);
            port_ = GPort::CreateForContext(target_.get(), rect);
        } else {
            port_ = GPort::CreateForContext(nullptr, rect);
        }
        if (!port_) return false;
    }
    port = port_;
    ++portLocks_;
    return true;
}

void GNativeHost::UnlockPort(GRP<GPort>& port) {
    if (!port_) return;
    const bool focused = host_ && target_ && host_->isFocusView();
    if (focused) host_->flush();
    if (portLocks_ > 0) --portLocks_;
    if (portLocks_ == 0) {
        if (focused) host_->unlockFocus();
        port_ = GRP<GPort>();
        target_.reset();
        port = GRP<GPort>();
    }
}

bool GNativeHost::LockCarbonPort(GRP<GPort>& port) {
    if (!carbonPort_) return false;
    port = carbonPort_;
    ++carbonLocks_;
    return true;
}

void GNativeHost::UnlockCarbonPort(GRP<GPort>& port) {
    if (!carbonPort_) return;
    if (carbonLocks_ > 0) --carbonLocks_;
    if (carbonLocks_ == 0) port = GRP<GPort>();
}

// ---- Coordinates ----

void GNativeHost::WindowToView(GGeoPoint<float>& point) const {
    if (host_) point = FromPoint(host_->windowToView(ToPoint(point)));
}

void GNativeHost::ViewToWindow(GGeoPoint<float>& point) const {
    if (host_) point = FromPoint(host_->viewToWindow(ToPoint(point)));
}

void GNativeHost::FlipScreenY(GGeoPoint<float>& point) const {
    if (host_) point.y = float(host_->mainScreenFrame().size.height) - point.y;
}

void GNativeHost::FlipWindowY(GGeoPoint<float>& point) const {
    if (host_ && host_->hasWindow()) point.y = float(host_->windowFrame().size.height) - point.y;
}

void GNativeHost::WindowToScreen(GGeoPoint<float>& point) const {
    if (host_ && host_->hasWindow()) point = FromPoint(host_->windowToScreen(ToPoint(point)));
}

void GNativeHost::ScreenToWindow(GGeoPoint<float>& point) const {
    if (host_ && host_->hasWindow()) point = FromPoint(host_->screenToWindow(ToPoint(point)));
}

GGeoPoint<float> GNativeHost::GlobalToView(float v, float h) const {
    // The window layer's screen coordinates already grow downward, so no
    // flip is needed on the way in.
    GGeoPoint<float> point(h, v);
    ScreenToWindow(point);
    WindowToView(point);
    return point;
}

uint32_t GNativeHost::GetModifierFlags() const { return host_ ? host_->currentModifierFlags() : 0; }

GGeoRect<float> GNativeHost::GetWindowFrame() const {
    if (!host_ || !host_->hasWindow()) return {};
    const appkit::Rect frame = host_->windowFrame();
    return {float(frame.left()), float(frame.top()), float(frame.right()), float(frame.bottom())};
}

void GNativeHost::ResizeWindow(long width, long height) {
    if (width < 1 || height < 1 || !host_) return;
    appkit::Size superview;
    if (!host_->superviewSize(superview)) return;
    const double dw = double(width) - superview.width, dh = double(height) - superview.height;
    if (dw == 0 && dh == 0) return;
    if (!host_->hasWindow()) return;
    // The window grows to the left and downward: its top-right corner stays.
    appkit::Rect frame = host_->windowFrame();
    frame.origin.x -= dw;
    frame.size.width += dw;
    frame.size.height += dh;
    host_->setWindowFrame(frame);
}

// ---- Input ----

std::optional<long> GNativeHost::PopUpMenu(const std::vector<appkit::HostMenuItem>& items,
                                           const GGeoPoint<float>& point, long itemUnderPointer) {
    if (!host_) return std::nullopt;
    GGeoPoint<float> onScreen = point;
    ViewToWindow(onScreen);
    WindowToScreen(onScreen);
    return host_->popUpMenu(items, ToPoint(onScreen), static_cast<int>(itemUnderPointer));
}

void GNativeHost::SendMouseUp(long button, const GGeoPoint<float>& point) {
    if (!host_) return;
    const appkit::HostButton which =
        button == 1 ? appkit::HostButton::left : button == 2 ? appkit::HostButton::right : appkit::HostButton::other;
    host_->sendMouseUp(which, ToPoint(point));
}

bool GNativeHost::SetThemeCursor(long code) {
    if (code == cursorCode_) return false;
    cursorCode_ = code;
    if (host_) host_->setCursor(ThemeCursor(code));
    return true;
}

bool GNativeHost::SetCursorImage(const GRP<GImage>& image, const GGeoPoint<float>& hotSpot) {
    if (!image) return false;
    SetThemeCursor(1);
    const GPlatformImage* platformImage = image->GetCGImage();
    if (!host_ || !platformImage) return true;
    const GPlatformImageLayout& layout = platformImage->GetLayout();
    appkit::PixelRows rows;
    rows.width = layout.width;
    rows.height = layout.height;
    rows.rowBytes = layout.rowBytes;
    rows.format = layout.colourSpace == GPlatformImageLayout::ColourSpace::Gray ? appkit::PixelRows::Format::grey
                                                                                 : appkit::PixelRows::Format::argb;
    rows.bottomUp = layout.rowsBottomUp;
    rows.data = layout.data;
    host_->setCursorImage(rows, ToPoint(hotSpot));
    return true;
}

void GNativeHost::InstallDragAndDrop() {
    if (host_) host_->installDragAndDrop();
}

void GNativeHost::DeinstallDragAndDrop() {
    if (host_) host_->deinstallDragAndDrop();
}

// ---- The inline text editor ----

void GNativeHost::StartTextEdit(const GGeoRect<float>& rect, const std::string& text, void* context,
                                TextEditCompletion completion, TextEditKeyFilter keyFilter) {
    TextEditState& edit = Edit();
    if (edit.editor) EndTextEdit();
    edit.current.clear();
    edit.initial = text;
    edit.completion = nullptr;
    edit.completionContext = nullptr;
    edit.keyFilter = nullptr;
    edit.keyContext = nullptr;
    if (!root_ || !host_) return;
    edit.rect = GGeoRect<long>(long(rect.left), long(rect.top), long(rect.right), long(rect.bottom));

    // The rectangle's top-left goes to the screen; the window is the
    // rectangle grown for the border, the control keeps its size.
    GGeoPoint<float> corner(rect.left, rect.top);
    ViewToWindow(corner);
    WindowToScreen(corner);
    const GGeoRect<float> placed(corner.x, corner.y, corner.x + rect.Width(), corner.y + rect.Height());
    const GGeoRect<float> bounds = placed.ResizedByIf(GSystemInfo::HasMenuAquaLayout(), 4.0f, 6.0f);
    GNativeHost* self = this;
    std::unique_ptr<appkit::HostTextEditor> editor = host_->openTextEditor(
        {{bounds.left, bounds.top}, {bounds.Width(), bounds.Height()}}, text,
        [self](const appkit::EditorKey& key) { return FilterEditorKey(self, key); },
        [self] { self->SetActive(false); });
    if (!editor) return;
    const appkit::Size best = editor->bestSize();
    const appkit::Size control{std::max<double>(best.width, rect.Width()), std::max<double>(best.height, rect.Height())};
    editor->setControlSize(control);
    edit.editor = std::move(editor);
    edit.owner = this;
    edit.completion = completion;
    edit.completionContext = context;
    edit.keyFilter = keyFilter;
    edit.keyContext = context;
    edit.editor->showAndFocus();
}

appkit::EditorKeyVerdict GNativeHost::FilterEditorKey(GNativeHost* host, const appkit::EditorKey& key) {
    using appkit::EditorKeyVerdict;
    if (!host || !host->host_) return EditorKeyVerdict::pass;
    TextEditState& edit = Edit();
    if (key.returnKey) {
        host->EndTextEdit();
        return EditorKeyVerdict::swallow;
    }
    if (key.escapeKey) {
        host->CancelTextEdit();
        return EditorKeyVerdict::swallow;
    }
    if (key.control) return EditorKeyVerdict::pass;
    // One printable byte of the editor's character set; anything else is
    // not typed into a value field.
    if (key.text.size() != 1 || !std::isprint(static_cast<unsigned char>(key.text[0])))
        return EditorKeyVerdict::swallow;
    ReadEditText();
    int start = 0, end = 0;
    if (edit.editor) edit.editor->selection(start, end);
    if (edit.keyFilter && !edit.keyFilter(edit.keyContext, end, start)) return EditorKeyVerdict::swallow;
    return EditorKeyVerdict::pass;
}

void GNativeHost::ReadEditText() {
    TextEditState& edit = Edit();
    if (edit.editor) edit.current = edit.editor->text();
}

void GNativeHost::EndTextEdit() { CloseTextEdit(false); }

void GNativeHost::CancelTextEdit() { CloseTextEdit(true); }

void GNativeHost::AbandonTextEdit(void* context) {
    TextEditState& edit = Edit();
    if (!context || edit.completionContext != context) return;
    edit.completion = nullptr;
    edit.completionContext = nullptr;
    edit.keyFilter = nullptr;
    edit.keyContext = nullptr;
    if (edit.owner) edit.owner->CancelTextEdit();
}

void GNativeHost::CloseTextEdit(bool cancelled) {
    TextEditState& edit = Edit();
    if (edit.closing) return;
    edit.closing = true;
    SetThemeCursor(kCursorArrow);
    std::unique_ptr<appkit::HostTextEditor> editor = std::move(edit.editor);
    if (editor) {
        edit.current = cancelled ? edit.initial : editor->text();
        editor->hide();
    }
    if (edit.completion) edit.completion(edit.completionContext, edit.current != edit.initial);
    editor.reset();
    edit.completion = nullptr;
    edit.completionContext = nullptr;
    edit.keyFilter = nullptr;
    edit.keyContext = nullptr;
    edit.owner = nullptr;
    edit.closing = false;
}

bool GNativeHost::IsTextEditOpen() { return Edit().editor != nullptr; }
bool GNativeHost::OwnsTextEdit() const { return Edit().editor != nullptr && Edit().owner == this; }
bool GNativeHost::IsEditTextChanged() { return Edit().current != Edit().initial; }
std::string GNativeHost::GetEditText() { return Edit().current; }
void* GNativeHost::GetEditWindow() { return Edit().editor ? Edit().editor->windowHandle() : nullptr; }
void* GNativeHost::GetEditControl() { return Edit().editor ? Edit().editor->controlHandle() : nullptr; }
