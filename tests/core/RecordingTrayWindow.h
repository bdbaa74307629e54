// A main window that records the hide and restore operations as text.
#pragma once

#include <string>
#include <vector>

#include "tray/TrayWindowState.h"

namespace vantrel::test {

// `Base` lets a fake main-window view take these operations over as they are.
template <class Base = TrayWindowPlatform>
class RecordingTrayWindow : public Base {
  public:
    bool MinimizeAnimationOn() override { return animation; }
    // Fixed, so an animation from here to the notification area is always recorded as "animate
    // 10,20,300,60 -> 700,560,784,600".
    Rect MainWindowRect() override { return {10, 20, 300, 60}; }
    // Recorded although it only asks, so a test can see whether the area was looked up and whether
    // that came before the animation.
    Rect NotificationAreaRect() override {
        windowCalls.push_back("find area");
        return {700, 560, 784, 600};
    }
    void DrawCaptionAnimation(const Rect& from, const Rect& to) override {
        windowCalls.push_back("animate " + RectText(from) + " -> " + RectText(to));
    }
    // The attempt is noted before the answer, so "attach" is in the list even when `attachWorks`
    // is false and the attaching fails.
    bool AttachToHiddenParent() override {
        windowCalls.push_back("attach");
        return attachWorks;
    }
    void DetachFromHiddenParent() override { windowCalls.push_back("detach"); }
    void SetWindowVisible(bool visible) override {
        windowCalls.push_back(visible ? "visible" : "invisible");
    }
    void RedrawWindow() override { windowCalls.push_back("redraw"); }
    void ActivateHiddenParent() override { windowCalls.push_back("activate parent"); }
    void ActivateMainWindow() override { windowCalls.push_back("activate"); }
    void MinimizeWindow() override { windowCalls.push_back("minimize"); }

    // Order is left, top, right, bottom, the same as in the braces of the two rectangles above.
    static std::string RectText(const Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }

    // Off unless a test asks for it, so code that heeds the answer leaves no "animate" entry.
    bool animation = false;
    bool attachWorks = true;
    std::vector<std::string> windowCalls;
};

}  // namespace vantrel::test
