/*
 * Turns queued pointer input into calls on the handlers and buttons of game objects. Dispatch
 * passes the inputs to HandleDown, HandleMove and HandleUp in queue order. A press picks its
 * receiver by a raycast and a walk up the parents, and stores it in _pointers under the pointer's
 * id; drags and the release then go to that receiver even when the pointer has left it. Release
 * erases the entry, so a move or release whose pointer has no entry does nothing.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool IsLive(const Component& c) {
    if (c.IsDestroying()) {
        return false;
    }
    // A component that is not a Behaviour has no enabled state to check, so it counts as live.
    auto* behaviour = dynamic_cast<const Behaviour*>(&c);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

// Gathered before any is called, so a handler that adds components does not disturb the walk.
std::vector<IPointerHandler*> HandlersOf(const GameObject& go) {
    std::vector<IPointerHandler*> out;
    for (const auto& c : go.Components()) {
        auto* handler = dynamic_cast<IPointerHandler*>(c.get());
        if (handler && IsLive(*c)) {
            out.push_back(handler);
        }
    }
    return out;
}

// The first live button in component order wins; a disabled one is passed over and the search goes
// on.
Button* LiveButton(const GameObject& go) {
    for (const auto& c : go.Components()) {
        auto* button = dynamic_cast<Button*>(c.get());
        if (button && IsLive(*c)) {
            return button;
        }
    }
    return nullptr;
}

bool Listens(const GameObject& go) {
    return LiveButton(go) || !HandlersOf(go).empty();
}

} // namespace

EventSystem& EventSystem::Current() {
    return World::Current().System<UiSystem>().Events();
}

void EventSystem::PointerDown(Vec2 screenPoint, int pointerId) {
    _queue.push_back({Kind::Down, screenPoint, pointerId});
}

void EventSystem::PointerMove(Vec2 screenPoint, int pointerId) {
    _queue.push_back({Kind::Move, screenPoint, pointerId});
}

void EventSystem::PointerUp(Vec2 screenPoint, int pointerId) {
    _queue.push_back({Kind::Up, screenPoint, pointerId});
}

void EventSystem::Click(Vec2 screenPoint, int pointerId) {
    PointerDown(screenPoint, pointerId);
    PointerUp(screenPoint, pointerId);
}

void EventSystem::Click(const RectTransform& control, int pointerId) {
    RectTransform::Rect r = _ui.ScreenRect(control);
    Click({r.x + r.width / 2, r.y + r.height / 2}, pointerId);
}

void EventSystem::Dispatch() {
    std::vector<Input> batch;
    // The swap empties _queue before a handler runs, so events a handler queues wait for the next
    // Dispatch and cannot reallocate the vector being walked.
    batch.swap(_queue);
    for (const Input& input : batch) {
        switch (input.kind) {
        case Kind::Down:
            HandleDown(input);
            break;
        case Kind::Move:
            HandleMove(input);
            break;
        case Kind::Up:
            HandleUp(input);
            break;
        }
    }
}

PointerEventData EventSystem::EventData(const Pointer& pointer, Vec2 position, int pointerId) {
    return {pointerId, position, pointer.pressPosition, position - pointer.lastPosition, pointer.scaleFactor};
}

GameObject* EventSystem::ReceiverAt(Vec2 point, float* scaleFactor) {
    UiSystem::RaycastHit hit = _ui.Raycast(point);
    if (!hit.Target) {
        return nullptr;
    }
    *scaleFactor = hit.ScaleFactor;
    // The walk starts at the hit control itself. When nothing up the chain listens, the press is
    // lost: controls underneath the hit one are not tried.
    for (Transform* t = &hit.Target->GetTransform(); t; t = t->Parent()) {
        if (Listens(t->GetGameObject())) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

void EventSystem::HandleDown(const Input& input) {
    if (_pointers.count(input.pointerId)) {
        // A second press without a release (a lost event): end the first one so its handlers stay balanced.
        Release(input.pointerId, _pointers[input.pointerId].lastPosition, false);
    }
    Pointer pointer;
    pointer.pressPosition = pointer.lastPosition = input.point;
    pointer.receiver = ReceiverAt(input.point, &pointer.scaleFactor);
    // Stored before the handlers run and even with a null receiver, so IsPointerDown is already
    // true inside OnPointerDown and also for a press on empty space.
    _pointers[input.pointerId] = pointer;
    if (GameObject* receiver = pointer.receiver.Get()) {
        PointerEventData data = EventData(pointer, input.point, input.pointerId);
        for (IPointerHandler* h : HandlersOf(*receiver)) {
            h->OnPointerDown(data);
        }
    }
}

void EventSystem::HandleMove(const Input& input) {
    auto it = _pointers.find(input.pointerId);
    if (it == _pointers.end()) {
        return;
    }
    // Built before lastPosition moves on, because Delta is measured from it: from (100, 50) to
    // (110, 45) gives (10, -5).
    PointerEventData data = EventData(it->second, input.point, input.pointerId);
    it->second.lastPosition = input.point;
    if (GameObject* receiver = it->second.receiver.Get()) {
        for (IPointerHandler* h : HandlersOf(*receiver)) {
            h->OnDrag(data);
        }
    }
}

void EventSystem::HandleUp(const Input& input) {
    Release(input.pointerId, input.point, true);
}

void EventSystem::Release(int pointerId, Vec2 point, bool mayClick) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;
    }
    // Copied and erased first, so handlers already see this pointer as up.
    Pointer pointer = it->second;
    _pointers.erase(it);
    GameObject* receiver = pointer.receiver.Get();
    if (!receiver) {
        return;
    }
    PointerEventData data = EventData(pointer, point, pointerId);
    for (IPointerHandler* h : HandlersOf(*receiver)) {
        h->OnPointerUp(data);
    }
    // Looked up after the OnPointerUp calls, so a button that one of them disables does not click.
    Button* button = mayClick ? LiveButton(*receiver) : nullptr;
    float scaleFactor = 1;
    // The release point is resolved afresh and must lead to the same receiver: dragging off the
    // button, or another control now covering it, cancels the click.
    if (button && ReceiverAt(point, &scaleFactor) == receiver && button->IsInteractable()) {
        button->OnClick.Invoke();
    }
}

} // namespace engine
