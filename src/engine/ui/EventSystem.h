#pragma once
// Pointer input for the UI. Presses, moves and releases are queued when they happen and dispatched at the
// start of the next frame (the world's EarlyFrame hook, after SDK messages and before Start and Update), so
// everything a press causes is seen by that frame's Update. A press goes to the topmost hit control in
// drawing order; a click is a press and a release on the same button while it is interactable.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerHandler.h"

#include <map>
#include <vector>

namespace engine {

class Graphic;
class UiSystem;

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : _ui(ui) {}

    // The current world's event system.
    static EventSystem& Current();

    // Screen points in pixels from the lower-left corner; the mouse and each finger use their own id.
    void PointerDown(Vec2 screenPoint, int pointerId = 0);
    void PointerMove(Vec2 screenPoint, int pointerId = 0);
    void PointerUp(Vec2 screenPoint, int pointerId = 0);
    // A press and a release at the same point.
    void Click(Vec2 screenPoint, int pointerId = 0);
    // A click at the centre of a control's screen rectangle, as a player would tap it: whatever covers that
    // point gets it.
    void Click(const RectTransform& control, int pointerId = 0);

    // Whether a dispatched press of this pointer has not been released yet.
    bool IsPointerDown(int pointerId = 0) const { return _pointers.count(pointerId) > 0; }
    size_t QueuedCount() const { return _queue.size(); }
    // Runs every queued event in order; the UI system calls it once a frame. Events queued meanwhile wait for
    // the next frame.
    void Dispatch();

private:
    enum class Kind { Down, Move, Up };
    struct Input {
        Kind kind;
        Vec2 point;
        int pointerId;
    };
    struct Pointer {
        Handle<GameObject> receiver;
        Vec2 pressPosition;
        Vec2 lastPosition;
        float scaleFactor = 1;
    };
    void HandleDown(const Input& input);
    void HandleMove(const Input& input);
    void HandleUp(const Input& input);
    // Ends a press: its receiver hears the release, and a click follows when allowed and still on it.
    void Release(int pointerId, Vec2 point, bool mayClick);
    // The object a press at `point` belongs to: the hit control or its nearest parent with a button or a
    // pointer handler; null when the press lands on nothing or on a control nobody listens to.
    GameObject* ReceiverAt(Vec2 point, float* scaleFactor);
    static PointerEventData EventData(const Pointer& pointer, Vec2 position, int pointerId);

    UiSystem& _ui;
    std::vector<Input> _queue;
    std::map<int, Pointer> _pointers;
};

} // namespace engine
