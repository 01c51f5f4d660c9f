#pragma once
// The world's UI: every canvas laid out once a frame, the drawing list built from it, pointer input, and the
// immediate-mode labels. Reached as world.System<UiSystem>().
//
// Frame order: EarlyFrame dispatches queued pointer input; LateFrame (after LateUpdate) lays out every
// canvas and builds the drawing list; behaviours' OnGUI then add labels; Present appends the labels and hands
// the finished list to the presenter, which a window sets to draw it. It runs before the renderer's hooks so
// the list is complete when the renderer presents.

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiFrame.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public WorldSystem {
public:
    using Rect = RectTransform::Rect;
    using Presenter = std::function<void(const std::vector<UiDrawItem>&)>;

    struct RaycastHit {
        Graphic* Target = nullptr;
        Rect ScreenRect;
        float ScaleFactor = 1;
    };

    explicit UiSystem(World& world);

    int Order() const override { return -200; }
    void EarlyFrame() override;
    void LateFrame() override;
    void Present() override;

    // The screen in pixels; headless runs keep the reference size 1080 x 1920.
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    Vec2 ScreenSize() const { return _screenSize; }
    // Where pointer input goes in; EventSystem::Current() is the current world's.
    EventSystem& Events() { return _events; }

    // Where a node is on screen now, in pixels from the lower-left corner, laid out from its current fields;
    // an empty rectangle for a node under no canvas.
    Rect ScreenRect(const RectTransform& node) const;
    // Moves a node so its pivot lands on a screen point (from the lower-left corner), by its anchored
    // position.
    void SetScreenPosition(RectTransform& node, Vec2 screenPoint) const;
    // The canvas a node is laid out on: the topmost canvas above it or on it; null when there is none.
    static Canvas* CanvasOf(const Transform& node);
    // The topmost raycast target under a screen point, laid out as things stand now.
    RaycastHit Raycast(Vec2 screenPoint);

    // Lays out every canvas now and rebuilds the drawing list; LateFrame does this each frame.
    void Layout();
    // This frame's drawing list in drawing order: canvases by sorting order, each tree depth first (later
    // siblings and children on top), then the immediate-mode labels.
    const std::vector<UiDrawItem>& DrawList() const { return _drawList; }
    // Called from Present with the finished list each frame; a window draws it there.
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }

    // The immediate-mode pass's state behind GUI: this frame's labels and the content colour.
    void AddLabel(GUILabel label) { _labels.push_back(std::move(label)); }
    const std::vector<GUILabel>& Labels() const { return _labels; }
    void SetGuiColor(Color color) { _guiColor = color; }
    Color GuiColor() const { return _guiColor; }

private:
    friend class Canvas;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The canvases that are not inside another one, in drawing order.
    std::vector<Canvas*> RootCanvases() const;
    void Walk(bool draw);
    void Visit(Transform& node, const UiFrame& frame, float alpha, bool blocks, float k, bool draw);
    UiDrawItem LabelItem(const GUILabel& label) const;

    struct Target {
        Handle<Graphic> graphic;
        Rect screenRect;
        float scaleFactor;
    };

    Vec2 _screenSize{1080, 1920};
    EventSystem _events;
    std::vector<Canvas*> _canvases;
    std::vector<Target> _targets;
    std::vector<UiDrawItem> _drawList;
    std::vector<GUILabel> _labels;
    Color _guiColor = Color::White();
    Presenter _presenter;
};

} // namespace engine
