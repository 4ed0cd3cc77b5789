#pragma once
// The root of a toolkit editor placed in a window layer host view. It
// renders the editor into its own image, which the host puts on screen
// during its paint through the native host's drawing pass; it passes the
// pointer and keys on to the editor, owns the native host for cursors and
// the inline text editor, and keeps the current tooltip, whose text the
// host's tooltip window asks for by tag.

#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "toolkit/drawing/tooltip.h"
#include "toolkit/host/native_host.h"

class GHostRootView : public platform::appkit::ToolkitHostClient, public GToolTipOwner {
public:
    GHostRootView();
    ~GHostRootView() override;
    GHostRootView(const GHostRootView&) = delete;
    GHostRootView& operator=(const GHostRootView&) = delete;

    // Places the editor in the view (or takes it out with null); the
    // drawing area is the view's bounds.
    void AttachTo(platform::appkit::ToolkitHostView* view);
    platform::appkit::ToolkitHostView* GetView() const { return view_; }
    GNativeHost& GetNativeHost() { return host_; }
    // The editor's picture as last rendered.
    const GRP<GImage>& GetImage() const { return image_; }

    // Renders the editor again and asks the host to show it.
    void Invalidate();

    // ---- What the editor implements ----
    // Draws the whole editor into the port of its image.
    virtual void Render(GPort& port, const GGeoRect<float>& bounds) = 0;
    virtual void MouseDown(const platform::appkit::MouseEvent&) {}
    virtual void MouseDragged(const platform::appkit::MouseEvent&) {}
    virtual void MouseUp(const platform::appkit::MouseEvent&) {}
    virtual void MouseMoved(const platform::appkit::MouseEvent&) {}
    virtual void MouseExited() {}
    virtual bool KeyDown(const platform::appkit::KeyEvent&) { return false; }
    // The text of the current tooltip's tag.
    virtual std::string ToolTipText(const GToolTip&) { return {}; }

    // ---- GToolTipOwner ----
    GToolTip** GetCurrentToolTipSlot() override { return &currentToolTip_; }
    void* GetHostingView() override { return view_; }
    GToolTip* GetCurrentToolTip() const { return currentToolTip_; }

    // ---- platform::appkit::ToolkitHostClient ----
    void hostDraw(const platform::appkit::Rect& dirtyRect) override;
    void hostMouseDown(const platform::appkit::MouseEvent& event) override { MouseDown(event); }
    void hostMouseDragged(const platform::appkit::MouseEvent& event) override { MouseDragged(event); }
    void hostMouseUp(const platform::appkit::MouseEvent& event) override { MouseUp(event); }
    void hostMouseMoved(const platform::appkit::MouseEvent& event) override { MouseMoved(event); }
    void hostMouseExited() override { MouseExited(); }
    bool hostKeyDown(const platform::appkit::KeyEvent& event) override { return KeyDown(event); }
    void hostSizeChanged(const platform::appkit::Size& size) override;
    std::string hostToolTipText(long tag) override;
    void hostViewWillGo() override;

private:
    void Rerender();

    platform::appkit::ToolkitHostView* view_ = nullptr;
    GNativeHost host_;
    GRP<GImage> image_;
    GToolTip* currentToolTip_ = nullptr;
};

// Makes the host views' tooltip window the toolkit's tooltip window.
void GInstallHostToolTipWindow();
