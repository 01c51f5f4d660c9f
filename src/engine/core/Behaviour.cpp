/*
 * Derives one live state from the enabled flag, the object's activity in the hierarchy and pending
 * destruction, and fires the callbacks when that state changes. Activation and SetEnabled both end
 * in RefreshLive, while OnDetached winds the state down itself. Routines can be started only while
 * live, and are stopped before OnDisable.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    RefreshLive();
}

void Behaviour::OnAttached() {
    GetGameObject().GetWorld().RegisterBehaviour(this);
}

void Behaviour::OnDetached() {
    if (_live) {
        // Cleared before the callbacks, so StartRoutine refuses new work asked for in OnDisable.
        _live = false;
        StopAllRoutines();
        OnDisable();
    }
    // A behaviour whose object was never active had no Awake, so it gets no OnDestroy either.
    if (_awoken) {
        OnDestroy();
    }
    GetGameObject().GetWorld().UnregisterBehaviour(this);
}

void Behaviour::OnHierarchyActiveChanged(bool active) {
    // Awake runs once, on the first activation, even for a disabled behaviour. It comes before
    // RefreshLive, so a behaviour that disables itself in Awake gets no OnEnable.
    if (active && !_awoken) {
        _awoken = true;
        Awake();
    }
    RefreshLive();
}

void Behaviour::RefreshLive() {
    bool shouldLive = _enabled && _awoken && GetGameObject().ActiveInHierarchy() && !IsDestroying();
    if (shouldLive == _live) {
        return;
    }
    _live = shouldLive;
    if (shouldLive) {
        OnEnable();
        if (!_started) {
            GetGameObject().GetWorld().QueueStart(this);
        }
    } else {
        StopAllRoutines();
        OnDisable();
    }
}

uint64_t Behaviour::StartRoutine(float seconds, std::function<void()> body) {
    if (!_live) {
        return 0;
    }
    World& world = GetGameObject().GetWorld();
    ++_routineCount;
    return world.Routines().Start(*this, world.GetTime().time + seconds, std::move(body));
}

void Behaviour::StopAllRoutines() {
    if (_routineCount > 0) {
        GetGameObject().GetWorld().Routines().StopAll(*this);
        _routineCount = 0;
    }
}

bool Behaviour::ReceiveMessage(const std::string& method, const std::string& text) {
    auto it = _messages.find(method);
    if (it == _messages.end()) {
        return false;
    }
    it->second(text);
    return true;
}

void Behaviour::DeclareMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    // Declaring a name again replaces its handler.
    _messages[method] = std::move(handler);
}

} // namespace engine
