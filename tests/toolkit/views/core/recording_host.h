#pragma once
// A host window that records what a root view asks of it: cursors, the
// synthetic releases, and the modifier keys it reports.

#include <memory>
#include <utility>
#include <vector>

#include "platform/appkit/toolkit_host.h"

struct CRecordingHost : platform::appkit::ToolkitHost {
    std::vector<platform::appkit::HostCursor> cursors;
    std::vector<std::pair<platform::appkit::HostButton, platform::appkit::Point>> mouseUps;
    uint32_t modifierFlags = 0;

    bool lockFocusIfCanDraw() override { return false; }
    void unlockFocus() override {}
    bool isFocusView() const override { return false; }
    void flush() override {}
    void drawPixels(const platform::appkit::Rect&, const platform::appkit::PixelRows&, bool) override {}
    // The view sits at (10, 20) in its window, the window's content at (100, 50).
    platform::appkit::Point viewToWindow(const platform::appkit::Point& p) const override {
        return {p.x + 10, p.y + 20};
    }
    platform::appkit::Point windowToView(const platform::appkit::Point& p) const override {
        return {p.x - 10, p.y - 20};
    }
    platform::appkit::Point windowToScreen(const platform::appkit::Point& p) const override {
        return {p.x + 100, p.y + 50};
    }
    platform::appkit::Point screenToWindow(const platform::appkit::Point& p) const override {
        return {p.x - 100, p.y - 50};
    }
    bool hasWindow() const override { return true; }
    platform::appkit::Rect windowFrame() const override { return {{100, 50}, {400, 300}}; }
    void setWindowFrame(const platform::appkit::Rect&) override {}
    bool superviewSize(platform::appkit::Size&) const override { return false; }
    platform::appkit::Rect mainScreenFrame() const override { return {{0, 0}, {1280, 800}}; }
    uint32_t currentModifierFlags() const override { return modifierFlags; }
    void setCursor(platform::appkit::HostCursor cursor) override { cursors.push_back(cursor); }
    void setCursorImage(const platform::appkit::PixelRows&, const platform::appkit::Point&) override {}
    void sendMouseUp(platform::appkit::HostButton button, const platform::appkit::Point& p) override {
        mouseUps.emplace_back(button, p);
    }
    void installDragAndDrop() override {}
    void deinstallDragAndDrop() override {}
    std::unique_ptr<platform::appkit::HostTextEditor> openTextEditor(
        const platform::appkit::Rect&, const std::string&,
        std::function<platform::appkit::EditorKeyVerdict(const platform::appkit::EditorKey&)>,
        std::function<void()>) override {
        return nullptr;
    }
};
