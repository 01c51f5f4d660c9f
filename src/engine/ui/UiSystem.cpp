/*
 * Walks the canvas trees and turns them into two lists, raycast targets and draw items. Walk
 * starts at each root canvas and Visit recurses, passing the frame, alpha and blocking state down
 * by value or const reference, so siblings do not affect each other. Both lists grow in the same
 * depth-first order, which lets Raycast read the targets backwards to find the topmost. Layout
 * must come before Present in a frame, because Present appends the labels to the list that Layout
 * cleared and rebuilt.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

// A disabled or inactive canvas does not count, so a canvas nested below one is still treated as a
// root.
bool HasLiveCanvas(const GameObject& go) {
    for (const auto& c : go.Components()) {
        auto* canvas = dynamic_cast<const Canvas*>(c.get());
        if (canvas && canvas->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool InsideAnotherCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent()) {
        if (HasLiveCanvas(t->GetGameObject())) {
            return true;
        }
    }
    return false;
}

// The frame a node is laid out in and its canvas's scale factor; false for a node under no canvas or below a
// node that is not a UI rectangle.
bool FrameOf(const Transform& node, UiFrame& frame, float& scaleFactor) {
    Canvas* canvas = UiSystem::CanvasOf(node);
    if (!canvas) {
        return false;
    }
    std::vector<const RectTransform*> path;
    // The path runs from the node up to the canvas, while frames build from the canvas down, hence
    // the reverse loop below. The canvas's own node gives an empty path and so the root frame.
    for (const Transform* t = &node; t != &canvas->GetTransform(); t = t->Parent()) {
        auto* rect = dynamic_cast<const RectTransform*>(t);
        if (!rect) {
            return false;
        }
        path.push_back(rect);
    }
    frame = UiFrame::Root(canvas->Size());
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        frame = frame.Child(**it);
    }
    scaleFactor = canvas->ScaleFactor();
    return true;
}

} // namespace

UiSystem::UiSystem(World&) : _events(*this) {}

void UiSystem::EarlyFrame() {
    _events.Dispatch();
}

void UiSystem::LateFrame() {
    Layout();
    // Labels and colour last one frame: they are reset here so that a colour set in one frame does
    // not tint the next.
    _labels.clear();
    _guiColor = Color::White();
}

void UiSystem::Present() {
    for (const GUILabel& label : _labels) {
        _drawList.push_back(LabelItem(label));
    }
    if (_presenter) {
        _presenter(_drawList);
    }
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // RootCanvases dereferences these raw pointers, so a canvas has to be removed before it is
    // destroyed. Removing one that is not listed does nothing.
    std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : _canvases) {
        if (!InsideAnotherCanvas(*c)) {
            roots.push_back(c);
        }
    }
    // The stable sort keeps canvases of equal SortingOrder in the order they were added, so their
    // overlap does not change from frame to frame.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    return roots;
}

Canvas* UiSystem::CanvasOf(const Transform& node) {
    Canvas* found = nullptr;
    for (const Transform* t = &node; t; t = t->Parent()) {
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            // Later matches overwrite earlier ones on the way up, so the topmost canvas wins.
            found = canvas;
        }
    }
    return found;
}

UiSystem::Rect UiSystem::ScreenRect(const RectTransform& node) const {
    UiFrame frame;
    float k = 1;
    if (!FrameOf(node, frame, k)) {
        return {};
    }
    return ScaleRect(frame.CanvasRect(), k);
}

void UiSystem::SetScreenPosition(RectTransform& node, Vec2 screenPoint) const {
    const Transform* parent = node.Parent();
    UiFrame frame;
    float k = 1;
    if (!parent || !FrameOf(*parent, frame, k)) {
        return;
    }
    Vec2 local = frame.ToLocal(screenPoint / k);
    // Where the pivot sits at a zero AnchoredPosition. With a parent 200 wide, anchors 0.25 and
    // 0.75 and pivot 0.5, this is 100; a target at local x 130 then gives an AnchoredPosition.x of
    // 30.
    Vec2 reference{frame.Size.x * (node.AnchorMin.x + (node.AnchorMax.x - node.AnchorMin.x) * node.Pivot.x),
                   frame.Size.y * (node.AnchorMin.y + (node.AnchorMax.y - node.AnchorMin.y) * node.Pivot.y)};
    node.AnchoredPosition = local - reference;
}

UiSystem::RaycastHit UiSystem::Raycast(Vec2 screenPoint) {
    // Collects the targets afresh, so nodes moved since the last layout are hit where they are
    // now; passing false leaves the drawing list untouched.
    Walk(false);
    for (auto it = _targets.rbegin(); it != _targets.rend(); ++it) {
        if (it->graphic && it->screenRect.Contains(screenPoint)) {
            return {it->graphic.Get(), it->screenRect, it->scaleFactor};
        }
    }
    return {};
}

void UiSystem::Layout() {
    Walk(true);
}

void UiSystem::Walk(bool draw) {
    _targets.clear();
    if (draw) {
        _drawList.clear();
    }
    for (Canvas* canvas : RootCanvases()) {
        Visit(canvas->GetTransform(), UiFrame::Root(canvas->Size()), 1, true, canvas->ScaleFactor(), draw);
    }
}

void UiSystem::Visit(Transform& node, const UiFrame& frame, float alpha, bool blocks, float k, bool draw) {
    GameObject& go = node.GetGameObject();
    // Groups are read before the graphics so that they affect their own node whatever the
    // component order. Alphas multiply, 0.5 inside 0.5 giving 0.25, and a group cannot restore
    // blocking that a parent turned off.
    for (const auto& c : go.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (group && group->IsActiveAndEnabled()) {
            alpha *= group->Alpha;
            blocks = blocks && group->BlocksRaycasts;
        }
    }
    Rect screen = ScaleRect(frame.CanvasRect(), k);
    for (const auto& c : go.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        // Alpha plays no part here: a fully transparent graphic still catches the pointer.
        if (graphic->RaycastTarget && blocks) {
            _targets.push_back({graphic, screen, k});
        }
        if (draw) {
            // A graphic may append several items or none; the index marks where its own begin, so
            // Source is set only on those.
            size_t first = _drawList.size();
            graphic->AppendDrawItems({screen, alpha, frame.Scale * k}, _drawList);
            for (size_t i = first; i < _drawList.size(); ++i) {
                _drawList[i].Source = graphic;
            }
        }
    }
    for (Transform* child = node.FirstChild(); child; child = child->NextSibling()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        // An inactive child or one without a RectTransform is skipped with its whole subtree,
        // which matches FrameOf giving no frame there.
        if (rect && child->GetGameObject().ActiveInHierarchy()) {
            Visit(*rect, frame.Child(*rect), alpha, blocks, k, draw);
        }
    }
}

// On a screen 1920 high, a label at y 100 with height 50 lands at 1920 - 100 - 50 = 1770.
UiDrawItem UiSystem::LabelItem(const GUILabel& label) const {
    UiDrawItem item;
    item.Kind = UiDrawKind::Text;
    // Labels are placed from the top of the screen; the drawing list counts from the bottom.
    item.ScreenRect = {label.Rect.x, _screenSize.y - label.Rect.y - label.Rect.height, label.Rect.width,
                       label.Rect.height};
    item.Color = label.Color;
    item.Content = label.Text;
    item.FontSize = label.FontSize;
    item.Alignment = label.Alignment;
    return item;
}

} // namespace engine
